/*
 * Shows the about box, a fixed-size white dialog with three labels and two buttons. Mostrar reuses
 * the window Ventana gives, moves it onto the caller's top-level window and centres it there. It
 * then either shows the window alongside others or runs it modally.
 */
#include "fAcercaDe.h"

#include "mFormularios.h"
#include "Shell.h"
#include "Twips.h"
#include "mVentanas.h"
#include "msgbox.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

fAcercaDe::fAcercaDe(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fAcercaDe"));
    setWindowTitle(QStringLiteral("Acerca de Tarvik"));
    // Only a title and a close button, and the dialog cannot be resized.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(TwipsToPixels(4875, 1545));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    const char* textos[3] = {"Tarvik 1.0 beta ", "Software para la Administración de Negocios", ""};
    const int tops[3] = {90, 390, 690};
    for (int i = 0; i < 3; ++i) {
        lblAcercaDe[i] = new QLabel(QString::fromUtf8(textos[i]), this);
        lblAcercaDe[i]->setObjectName(QStringLiteral("lblAcercaDe%1").arg(i));
        ColocarTw(lblAcercaDe[i], 180, tops[i], 4515, 300);
    }
    QFont titulo = lblAcercaDe[0]->font();
    titulo.setBold(true);
    lblAcercaDe[0]->setFont(titulo);

    cmdOK = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    ColocarTw(cmdOK, 1080, 1050, 1215, 405);
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("&Info. del sistema..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    ColocarTw(cmdSysInfo, 2415, 1050, 2280, 405);
    cmdSysInfo->setAutoDefault(false);

    connect(cmdOK, &QPushButton::clicked, this, &fAcercaDe::cmdOK_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &fAcercaDe::cmdSysInfo_Click);
    // Escape presses Aceptar as well (QDialog's own Escape would only reject).
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, cmdOK, &QPushButton::click);
}

void fAcercaDe::cmdOK_Click() { CerrarVentana(this); }

void fAcercaDe::cmdSysInfo_Click() { StartSysInfo(); }

void fAcercaDe::StartSysInfo()
{
    if (shell::StartSysInfo())
        return;
    MsgBox(QStringLiteral("La información del sistema no está disponible en este momento"));
}

void fAcercaDe::Mostrar(QWidget* owner, bool modal)
{
    fAcercaDe& w = Ventana<fAcercaDe>();
    // Passing the current flags to setParent keeps the window a dialog; setParent with a parent
    // alone would reset its flags.
    if (owner && w.parentWidget() != owner->window())
        w.setParent(owner->window(), w.windowFlags());
    if (owner) {
        const QRect r = owner->window()->frameGeometry();
        w.move(r.center() - QPoint(w.width() / 2, w.height() / 2));
    }
    if (!modal) {
        w.setModal(false);
        w.show();
        w.raise();
        w.activateWindow();
        return;
    }
    // CerrarVentana runs after exec only if the window still exists when exec returns.
    QPointer<fAcercaDe> guard(&w);
    w.exec();
    if (guard)
        CerrarVentana(guard);
}

// With no active window the owner is null, so the box keeps its parent and its place.
void MostrarAcercaDe() { fAcercaDe::Mostrar(QApplication::activeWindow(), false); }
