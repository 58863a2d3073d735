// The cash-received dialog's form.
#pragma once

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;

// Each pointer stays null until setupUi has run on a dialog, and then refers to the control that
// setupUi created.
struct Ui_fRecibirDinero {
    QLabel* Label3 = nullptr;
    QLineEdit* tEfectivo = nullptr;
    QLineEdit* tTotal = nullptr;
    QLineEdit* tCambio = nullptr;
    QPushButton* bCerrar = nullptr;

    void setupUi(QDialog* w);
};
