/*
 * Fixed choice lists held as inline constants, so that each list is one object in every file that
 * includes the header. Lists that share entries still differ in length and order, so a position in
 * one list is not the same entry in another, and moving an entry moves it in every window that
 * uses that list.
 */
#pragma once

#include <QStringList>

// Fixed choice lists shared by the windows; their order is the order shown.
inline const QStringList UNIT_LIST = {
    "Nos",  "Kgs",  "Liters", "Meters",  "Feet",  "Inches", "Bundles", "Boxes", "Packs",
    "Pairs", "Rolls", "Bags", "Cartons", "Drums", "Sheets", "Sets",    "Pieces"};

// Adds Grams, ML and Centimeters to the units of UNIT_LIST, in an order of its own.
inline const QStringList PO_UNIT_LIST = {
    "Nos",   "Kgs",   "Grams", "Liters", "ML",      "Meters", "Feet",
    "Inches", "Centimeters", "Bundles", "Boxes", "Packs", "Pairs", "Rolls",
    "Bags",  "Cartons", "Drums", "Sheets", "Sets",   "Pieces"};

// The rates are texts, not numbers; whoever needs the figure reads it from the chosen entry.
inline const QStringList GST_RATE_LIST = {"0", "5", "12", "18", "28"};

inline const QStringList MODE_LIST = {"Cash", "Cheque", "NEFT", "RTGS", "UPI"};
// Adds IMPS and DD after the five modes of MODE_LIST; OUTSOURCE_MODE_LIST below has IMPS but no
// DD, and puts UPI before RTGS.
inline const QStringList STATEMENT_MODE_LIST = {"Cash", "Cheque", "NEFT", "RTGS",
                                                "UPI",  "IMPS",   "DD"};
inline const QStringList OUTSOURCE_MODE_LIST = {"Cash", "Cheque", "NEFT", "UPI", "RTGS", "IMPS"};

inline const QStringList PAYMENT_TERMS_LIST = {"Immediate", "15 Days", "30 Days",
                                               "45 Days",   "60 Days", "90 Days"};

// The first entry is an empty text, ahead of the lettered reasons.
inline const QStringList DELAY_REASON_LIST = {"",
                                              "A) Advice from Customer",
                                              "B) Raw Material Problem",
                                              "C) Machine Breakdown",
                                              "D) Absenteeism",
                                              "E) Transportation Delay",
                                              "F) Quality Rejection",
                                              "G) Power Failure",
                                              "H) Natural Calamity",
                                              "I) Supplier Capacity Issue",
                                              "J) Payment Hold by Buyer"};

// Goods-received rating: entry i is the rating i + 1.
inline const QStringList RATING_LIST = {
    QStringLiteral("⭐ 1 - Poor"), QStringLiteral("⭐⭐ 2 - Fair"), QStringLiteral("⭐⭐⭐ 3 - Good"),
    QStringLiteral("⭐⭐⭐⭐ 4 - Very Good"), QStringLiteral("⭐⭐⭐⭐⭐ 5 - Excellent")};
