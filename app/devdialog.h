#pragma once

#include <QDialog>

class QImage;
class QLabel;

QT_BEGIN_NAMESPACE
namespace Ui {
class DevDialog;
}
QT_END_NAMESPACE

// Developer settings: company profile, logos, module switches and financial
// years. The launcher opens it behind the developer password.
class DevDialog : public QDialog {
    Q_OBJECT

public:
    explicit DevDialog(QWidget *parent = nullptr);
    ~DevDialog() override;

    void loadCompanyProfile();
    void loadFinancialYears();
    void loadModules();
    void loadLogos();

signals:
    void modulesSaved();
    void companySaved();

private slots:
    void onSaveCompany();
    void onAddFY();
    void onSaveModules();
    void onUploadLeftLogo();
    void onUploadRightLogo();

private:
    void uploadLogo(const QString &caption, const QString &fileName, QLabel *preview,
                    const QString &savedText);
    static void showLogo(QLabel *preview, const QImage &image);

    Ui::DevDialog *ui;
};
