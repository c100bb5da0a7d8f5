#pragma once

#include <QString>

// Stored passwords are libsodium crypto_pwhash_str (Argon2id) strings.
namespace Password {
// The stored form of a password; empty when hashing failed (out of memory).
QString hash(const QString &password);
// True when `stored` is a hash string rather than a legacy plain-text value.
bool isHash(const QString &stored);
// Checks a typed password against a stored hash.
bool verifyHash(const QString &stored, const QString &password);
// Equality in time that does not depend on where the texts differ.
bool equalConstantTime(const QString &a, const QString &b);
} // namespace Password
