// The form of the sign-in window: its controls created, named, placed and
// captioned, with the "Conexión" section below the sign-in controls. What
// they do is in fSplash.
#pragma once

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

struct Ui_fSplash {
    // The window's size in twips, with the "Conexión" section folded and
    // unfolded.
    static constexpr int kAncho = 6975;
    static constexpr int kAlto = 3060;
    static constexpr int kAltoConexion = 4560;

    QLabel* Label1;
    QLabel* Label3;
    QLabel* Label2;
    QListWidget* lstEmpresas;
    QLabel* Label7;
    QListWidget* lstUsuarios;
    QLabel* Label6;
    QLineEdit* tPassword;
    QPushButton* bContinuar;
    QPushButton* bSalir;
    QPushButton* bConexion;
    QWidget* fraConexion;
    QPushButton* bConectarAccess;
    QPushButton* bConectarMySql;
    QLabel* Label8;
    QLineEdit* txtCOM;
    QLabel* Label9;
    QLineEdit* txtLPT;

    void setupUi(QWidget* fSplash);
};
