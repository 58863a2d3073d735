// Fixtures of the invoicing tests at the windows: a cash-dialog responder,
// a new invoice window as the lists open it, a child process's insistent
// apply, a workstation's sign-in, sale, purchase and payment on the
// invoices every workstation shares, store writes that fail (one, or each
// in turn), and a pole display on a pseudo-terminal. The store's fixtures
// are in Facturas.h.
#pragma once

#include "Facturas.h"

#include "ListView.h"
#include "Escrituras.h"
#include "Factura.h"
#include "Procesos.h"
#include "Prueba.h"
#include "SerialPort.h"
#include "TestStore.h"
#include "fCompras.h"
#include "fCuentaBase.h"
#include "fFact_xCobrar.h"
#include "fRecibirDinero.h"
#include "fVentas.h"
#include "mSubRutinas_facturas.h"
#include "mVblesGlobales.h"
#include "msgbox.h"
#include "textfmt.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <cmath>
#include <cstdio>
#include <functional>
#include <fcntl.h>
#include <memory>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace fac {

// The cash dialog answered with the amount due (or efectivo) and closed.
void pagarCon(const QString& efectivo = QString());

// A test whose sales are paid by pagarCon() unless it answers the cash
// dialog itself; the answer goes with the test.
class PruebaConCobro : public Prueba {
    Q_OBJECT
protected slots:
    void init()
    {
        Prueba::init();
        pagarCon();
    }
    void cleanup()
    {
        fRecibirDinero::alMostrar = {};
        Prueba::cleanup();
    }
};

// The same, counting the dialogs shown in cobros; mientras runs while the
// cash is counted.
void pagarContando(int& cobros, std::function<void()> mientras = {});

// One line entered by hand: "Adicionar", code, quantity, price level
// (0-based item of the unit-value box), "Actualizar".
void linea(fVentas& w, const QString& codigo, const QString& cantidad = QStringLiteral("1"), int nivel = 0);

void elegirNcf(fVentas& w, int indice);

// The header box of column c (an enc::Columna).
QString caja(fFacturaBase& w, enc::Columna c);
void escribir(fFacturaBase& w, enc::Columna c, const QString& texto);

// A new invoice on the company's next number, as its list opens it (modo is
// the shared value of the window's mode).
template <class Ventana>
std::unique_ptr<Ventana> nueva(qint32& modo)
{
    auto w = std::make_unique<Ventana>();
    modo = 2;
    gModoDetalle = 3;
    w->AbrirNueva();
    return w;
}

// In a child process, once its line is in the boxes: the line and then the
// apply are tried again as a clerk would while another process holds the
// number; antesDeAplicar runs before each apply. 0 once stored; else the
// messages shown go to stderr and the result is 2 (no line) or 3 (not
// stored).
int AplicarInsistiendo(fFacturaBase& w, const std::function<void()>& antesDeAplicar = {});

// A workstation's child process on t, signed in: the used-number question
// is answered No, so each apply goes on at once, the others Yes; the cash
// dialog takes the amount due.
void abrirPuesto(const teststore::Target& t);

// The workstations' sale, ready to apply: one C1 on the first NCF range,
// paid in full or, on credit, with 3.33.
std::unique_ptr<fVentas> ventaDePuesto(bool credito);

// The workstations' purchase, ready to apply: one C1 paid in full.
std::unique_ptr<fCompras> compraDePuesto();

// Invoice 1 of each side, open, for the payments of every workstation.
void Compartidas(const teststore::Target& t);

// A payment of valor on invoice 1 of party 0, chosen in the window.
bool Abonar(fCuentaBase& c, const QString& valor);

// On the store t, the payment window: a first payment of 1.11 chooses
// invoice 1 of Compartidas, and the box holds the same again for the
// button.
std::unique_ptr<fFact_xCobrar> abonoListo(const teststore::Target& t);

// Annulments answered: no more notes, yes to the rest.
MsgResult noAnotar(const msgtest::Call& c);

using escrituras::FalloEnEscritura;

// The apply with its k-th store write failing, for k = 1, 2, ... until one
// gets through: each failed apply must leave the store as antes (volcar reads
// it back), report error and keep the window on a new invoice. escrituras
// gets the writes of the apply that got through.
void AplicarFallandoCadaEscritura(fFacturaBase& w, const std::function<QStringList()>& volcar, const QStringList& antes,
                                  const QString& error, int& escrituras);

// A pseudo-terminal standing for the display on port COM<puerto>.
struct Pantalla {
    int maestro = -1, esclavo = -1;
    QString com;
    explicit Pantalla(const QString& puerto = QStringLiteral("7"));
    ~Pantalla();
    QByteArray leer();
};

}  // namespace fac
