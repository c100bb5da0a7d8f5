/*
 * Runs the developer settings dialog: the company profile, the financial years, the module
 * switches and the two logos. The constructor fills each section from the stored settings, then
 * connects each button to a handler that checks what it can, saves through DevSettings and reports
 * the outcome in a message box. Every save stops at its first failure and shows the store's error
 * text; only after success does the dialog update itself and emit its signals.
 */
#include "app/devdialog.h"
#include "ui_devdialog.h"

#include "app/appsettings.h"
#include "app/devsettings_store.h"
#include "common/line_text.h"
#include "common/programfolder.h"
#include "common/prompt.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QPixmap>

namespace {
// The logo files' names in the program folder, shared by loading and uploading.
const QString kLeftLogo = QStringLiteral("left_logo.png");
const QString kRightLogo = QStringLiteral("right_logo.png");
} // namespace

DevDialog::DevDialog(QWidget *parent) : QDialog(parent), ui(new Ui::DevDialog)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Developer Settings"));

    loadCompanyProfile();
    loadFinancialYears();
    loadModules();

    connect(ui->btnSaveCompany, &QPushButton::clicked, this, &DevDialog::onSaveCompany);
    connect(ui->btnAddFY, &QPushButton::clicked, this, &DevDialog::onAddFY);
    connect(ui->btnSaveModules, &QPushButton::clicked, this, &DevDialog::onSaveModules);
    connect(ui->upload_left_btn, &QPushButton::clicked, this, &DevDialog::onUploadLeftLogo);
    connect(ui->upload_right_btn, &QPushButton::clicked, this, &DevDialog::onUploadRightLogo);

    loadLogos();
}

DevDialog::~DevDialog() { delete ui; }

void DevDialog::loadCompanyProfile()
{
    const CompanyInfo info = AppSettings::getCompanyInfo();
    LineText::set(ui->txtCompanyName, info.company_name);
    LineText::set(ui->txtAddress, info.address);
    LineText::set(ui->txtGST, info.gst);
    LineText::set(ui->txtPhone, info.phone);
    LineText::set(ui->txtEmail, info.email);
    LineText::set(ui->txtWebsite, info.website);
}

void DevDialog::onSaveCompany()
{
    CompanyInfo info;
    // Each field is trimmed, so leading or trailing spaces are never saved.
    info.company_name = ui->txtCompanyName->text().trimmed();
    info.address = ui->txtAddress->text().trimmed();
    info.gst = ui->txtGST->text().trimmed();
    info.phone = ui->txtPhone->text().trimmed();
    info.email = ui->txtEmail->text().trimmed();
    info.website = ui->txtWebsite->text().trimmed();
    if (const DbResult r = DevSettings::saveCompany(info); !r) {
        Prompt::warning(this, QStringLiteral("Error"), r.error);
        return;
    }
    Prompt::information(this, QStringLiteral("Saved"), QStringLiteral("Company profile saved."));
    emit companySaved();
}

void DevDialog::loadModules()
{
    // Only these five names are shown; a stored module under any other name is skipped, because
    // value() gives a null box for it.
    const QMap<QString, QCheckBox *> boxes = {{QStringLiteral("Purchase"), ui->chkPurchase},
                                              {QStringLiteral("Sales"), ui->chkSales},
                                              {QStringLiteral("Outsource"), ui->chkOutsource},
                                              {QStringLiteral("Expenses"), ui->chkExpenses},
                                              {QStringLiteral("Salary"), ui->chkSalary}};
    for (const ModuleSwitch &module : DevSettings::moduleSwitches()) {
        // A box whose module is not in the store keeps the state the form gave it.
        if (QCheckBox *box = boxes.value(module.name))
            box->setChecked(module.enabled);
    }
}

void DevDialog::onSaveModules()
{
    // All five states are sent together, changed or not.
    const QMap<QString, bool> states = {{QStringLiteral("Purchase"), ui->chkPurchase->isChecked()},
                                        {QStringLiteral("Sales"), ui->chkSales->isChecked()},
                                        {QStringLiteral("Outsource"), ui->chkOutsource->isChecked()},
                                        {QStringLiteral("Expenses"), ui->chkExpenses->isChecked()},
                                        {QStringLiteral("Salary"), ui->chkSalary->isChecked()}};
    if (const DbResult r = DevSettings::saveModules(states); !r) {
        Prompt::warning(this, QStringLiteral("Error"), r.error);
        return;
    }
    Prompt::information(this, QStringLiteral("Saved"), QStringLiteral("Module settings saved."));
    emit modulesSaved();
    // companySaved is emitted here too, so its listeners also react to a module change.
    emit companySaved();
}

void DevDialog::loadFinancialYears()
{
    // Cleared first, so a reload after an add does not list any year twice.
    ui->listFY->clear();
    for (const FinancialYear &year : DevSettings::financialYears()) {
        auto *item = new QListWidgetItem(DevSettings::financialYearText(year), ui->listFY);
        // The year's id is kept in UserRole beside its display text.
        item->setData(Qt::UserRole, year.id);
    }
}

void DevDialog::onAddFY()
{
    const QString label = ui->txtFYLabel->text().trimmed();
    const QDate start = ui->dateFYStart->date();
    const QDate end = ui->dateFYEnd->date();
    // The label is checked before the dates, so an empty label is reported even when the dates are
    // wrong as well.
    if (label.isEmpty()) {
        Prompt::warning(this, QStringLiteral("Error"), QStringLiteral("Please enter FY label."));
        return;
    }
    // Equal dates are refused too: the end must be strictly later than the start.
    if (start >= end) {
        Prompt::warning(this, QStringLiteral("Error"),
                        QStringLiteral("End date must be after start date."));
        return;
    }
    if (const DbResult r = DevSettings::addFinancialYear(label, start, end); !r) {
        Prompt::warning(this, QStringLiteral("Error"), r.error);
        return;
    }
    // The label is cleared only after a successful add, so a failed one can be corrected and
    // retried; the dates stay as they are either way.
    ui->txtFYLabel->clear();
    loadFinancialYears();
    Prompt::information(this, QStringLiteral("Added"), QStringLiteral("Financial year added."));
}

void DevDialog::showLogo(QLabel *preview, const QImage &image)
{
    // A missing or unreadable file gives a null image and the "No Logo" text.
    if (image.isNull()) {
        preview->setText(QStringLiteral("No Logo"));
        return;
    }
    // Scaled to fit the label's current size with its proportions kept, e.g. a 400×200 image in a
    // 100×100 label becomes 100×50.
    preview->setPixmap(QPixmap::fromImage(image).scaled(preview->size(), Qt::KeepAspectRatio,
                                                        Qt::SmoothTransformation));
}

void DevDialog::loadLogos()
{
    const QList<QPair<QString, QLabel *>> logos = {{kLeftLogo, ui->left_logo_lbl},
                                                   {kRightLogo, ui->right_logo_lbl}};
    for (const auto &[fileName, preview] : logos) {
        const QString path = ProgramFolder::file(fileName);
        showLogo(preview, QFile::exists(path) ? QImage(path) : QImage());
    }
}

void DevDialog::uploadLogo(const QString &caption, const QString &fileName, QLabel *preview,
                           const QString &savedText)
{
    const QString chosen = Prompt::getOpenFileName(
        this, caption, QString(), QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp)"));
    // An empty path means the file dialog was cancelled; nothing changes.
    if (chosen.isEmpty())
        return;
    const QImage image(chosen);
    // The image is read before saving, so a file Qt cannot decode never replaces the stored logo.
    if (image.isNull()) {
        Prompt::warning(this, QStringLiteral("Error"), QStringLiteral("Could not load image."));
        return;
    }
    if (const DbResult r = DevSettings::saveLogo(image, fileName); !r) {
        Prompt::warning(this, QStringLiteral("Error"), r.error);
        return;
    }
    // The preview shows the image as chosen, not read back from the saved file.
    showLogo(preview, image);
    Prompt::information(this, QStringLiteral("Saved"), savedText);
}

void DevDialog::onUploadLeftLogo()
{
    uploadLogo(QStringLiteral("Select Left Logo"), kLeftLogo, ui->left_logo_lbl,
               QStringLiteral("Left logo saved successfully."));
}

void DevDialog::onUploadRightLogo()
{
    uploadLogo(QStringLiteral("Select Right Logo"), kRightLogo, ui->right_logo_lbl,
               QStringLiteral("Right logo saved successfully."));
}
