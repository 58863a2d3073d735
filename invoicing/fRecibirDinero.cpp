/*
 * Runs the modal cash-received dialog. Mostrar puts the amount due in tTotal and blocks in exec.
 * tEfectivo_LostFocus works out the change whenever the cash box loses focus or Enter is pressed.
 * done refuses every close while PuedeCerrar finds the cash short of the total.
 */
#include "fRecibirDinero.h"

#include "Dinero.h"
#include "Twips.h"
#include "boxes.h"
#include "mFormularios.h"
#include "msgbox.h"
#include "textfmt.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

fRecibirDinero::fRecibirDinero(QWidget* parent) : QDialog(parent)
{
    setupUi(this);

    connect(bCerrar, &QPushButton::clicked, this, [this] { reject(); });

    tEfectivo->installEventFilter(this);
    // Enter shows the change as leaving the box does.
    connect(tEfectivo, &QLineEdit::returnPressed, this, [this] { tEfectivo_LostFocus(); });
}

void fRecibirDinero::Mostrar(const QString& monto, QWidget* parent)
{
    fRecibirDinero d(parent);
    d.tTotal->setText(monto);
    if (alMostrar)
        QTimer::singleShot(0, &d, [&d] { alMostrar(d); });
    d.exec();
}

bool fRecibirDinero::eventFilter(QObject* o, QEvent* e)
{
    if (o == tEfectivo && e->type() == QEvent::FocusOut)
        tEfectivo_LostFocus();
    return QDialog::eventFilter(o, e);
}

void fRecibirDinero::tEfectivo_LostFocus()
{
    const double total = Val(tTotal->text());
    const double efectivo = Val(tEfectivo->text());
    if (total <= efectivo)
        tCambio->setText(NumText((Dinero::De(efectivo) - Dinero::De(total)).valor()));
    else
        tCambio->setText(QStringLiteral("Efectivo Insuficiente"));
}

bool fRecibirDinero::PuedeCerrar()
{
    if (Val(tTotal->text()) > Val(tEfectivo->text())) {
        MsgBox(QStringLiteral("Efectivo Insuficiente"), MsgStyle::Exclamation);
        return false;
    }
    return true;
}

// Escape, the button and accept all end here.
void fRecibirDinero::done(int r)
{
    if (!PuedeCerrar())
        return;
    QDialog::done(r);
}
