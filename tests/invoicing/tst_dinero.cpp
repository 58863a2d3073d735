#include "Facturacion.h"
#include "ListView.h"
#include "fFact_xCobrar.h"
#include "fFact_xPagar.h"
#include "mFuncionesCajas.h"
#include "msgbox.h"

#include <QApplication>
#include <QtTest>
#include <memory>

using namespace fac;

namespace {

const QString kDinero = "El descuento y el abono deben ser cantidades positivas escritas con punto decimal y a lo sumo dos decimales";
const QString kNegativa = "La cantidad, el valor unitario y el impuesto de la línea no pueden ser negativos";
const QString kMaximo = " del máximo que el programa puede registrar con exactitud (999,999,999,999.99). ";
const QString kImporte = "El importe de la línea pasa" + kMaximo + "Revise la cantidad y el valor unitario.";
const QString kTotal = "Con esta línea el total de la factura pasaría" + kMaximo + "Registre los demás artículos en otra factura.";

std::unique_ptr<fVentas> nueva() { return fac::nueva<fVentas>(gModoFormulario); }

// A new sale or purchase with n lines of article P: one entered by hand
// with its quantity and rate (a purchase types the rate), more scanned in
// "Auto" mode, one unit each.
std::unique_ptr<fFacturaBase> conLineas(bool venta, const QString& cantidad, const QString& impuesto, int n)
{
    std::unique_ptr<fFacturaBase> w;
    if (venta)
        w = nueva();
    else
        w = fac::nueva<fCompras>(gModoCompras);
    if (n == 1) {
        w->bAdicionarArticulo->click();
        w->txtDetalle[1]->setEditText("P");
        w->txtDetalle[2]->setEditText(cantidad);
        w->txtDetalle[4]->setEditText(impuesto);
        w->bActualizarArticulo->click();
        return w;
    }
    w->optModoPOS->setChecked(true);
    for (int i = 0; i < n; ++i) {
        w->txtDetalle[1]->setEditText("P");
        w->txtDetalle1_LostFocus();
    }
    return w;
}

// The balance of invoice numero as the receivables or payables window shows
// it, paid there in full: true once the invoice is closed.
bool pagarSaldo(const teststore::Target& t, bool venta, const QString& numero, const QString& saldo)
{
    std::unique_ptr<fCuentaBase> c;
    if (venta)
        c = std::make_unique<fFact_xCobrar>();
    else
        c = std::make_unique<fFact_xPagar>();
    c->tCodigo->setText("0");
    for (int i = 1; i <= c->lvwFacturas->count(); ++i)
        if (c->lvwFacturas->text(i) == numero) {
            c->lvwFacturas->select(i);
            c->lvwFacturas_Click();
        }
    if (c->txt[3]->text() != saldo)
        return false;
    c->txt[4]->setText("15/03/2026");
    c->txtFecha_vencimiento->setText("15/04/2026");
    c->txt[2]->setText(c->txt[3]->text());
    c->bAdicionarAbono->click();
    return teststore::scalarRaw(t, QString("SELECT Estado FROM %1 WHERE codigo_fac = %2").arg(venta ? "Ventas" : "Compras", numero))
               .toString()
           == "Cancelada";
}

}  // namespace

class TstDinero : public PruebaConCobro {
    Q_OBJECT
private slots:
    void importes_data()
    {
        columnas<QString, bool>("texto", "admitido");
        QTest::newRow("dos decimales") << "54.01" << true;
        QTest::newRow("casi todo") << "117.99" << true;
        QTest::newRow("entero") << "118" << true;
        QTest::newRow("medio") << ".5" << true;
        QTest::newRow("tres decimales bajo") << "117.996" << false;
        QTest::newRow("tres decimales sobre") << "118.004" << false;
        QTest::newRow("medio centavo") << "0.005" << false;
        QTest::newRow("negativo") << "-5" << false;
        QTest::newRow("coma") << "54,01" << false;
        QTest::newRow("exponente") << "1e1" << false;
    }
    // One amount text as the amount paid of a sale, as its discount and as
    // a later payment: refused before any question or cash, or stored in
    // cents with every balance the total less the payments.
    void importes()
    {
        QFETCH(QString, texto);
        QFETCH(bool, admitido);
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        articulo(t, "M", 1000, 100, 100, 100, 18, 50);
        int cobros = 0;
        pagarContando(cobros);

        for (enc::Columna caja : {enc::Abono, enc::Descuento}) {
            auto w = nueva();
            linea(*w, "M");
            QCOMPARE(fac::caja(*w, enc::Total), QString("118"));
            escribir(*w, caja, texto);
            const QStringList antes = volcado(t);
            cobros = 0;
            msgtest::clear();
            QCOMPARE(w->bAplicar_Click(), admitido);
            if (!admitido) {
                QCOMPARE(msgtest::texts(), QStringList{kDinero});
                QCOMPARE(cobros, 0);
                QCOMPARE(volcado(t), antes);
                continue;
            }
            QCOMPARE(cobros, 1);
            cuadran(t, "Ventas", "Fact_xCobrar");
            if (QTest::currentTestFailed())
                return;
        }

        // Two units on credit with 10 paid, then the payment.
        auto w = nueva();
        linea(*w, "M", "2");
        escribir(*w, enc::Abono, "10");
        QVERIFY(w->bAplicar_Click());
        const QString numero = w->numeroGuardado();
        auto cobrar = std::make_unique<fFact_xCobrar>();
        fFact_xCobrar& c = *cobrar;
        c.tCodigo->setText("0");
        bool elegida = false;
        for (int i = 1; i <= c.lvwFacturas->count(); ++i)
            if (c.lvwFacturas->text(i) == numero) {
                c.lvwFacturas->select(i);
                c.lvwFacturas_Click();
                elegida = true;
            }
        QVERIFY(elegida);
        QCOMPARE(c.txt[3]->text(), QString("226"));
        c.txt[4]->setText("15/03/2026");
        c.txtFecha_vencimiento->setText("15/04/2026");
        c.txt[2]->setText(texto);
        const QStringList antes = volcado(t);
        msgtest::clear();
        c.bAdicionarAbono->click();
        if (!admitido) {
            QCOMPARE(msgtest::texts().size(), 1);
            QVERIFY(msgtest::texts()[0] == "Verifique el valor del abono"
                    || msgtest::texts()[0] == "El valor del abono debe ser mayor que cero");
            QCOMPARE(volcado(t), antes);
            return;
        }
        QCOMPARE(msgtest::calls().size(), 1);  // the confirmation only
        cuadran(t, "Ventas", "Fact_xCobrar");
        // The rest of the balance, as the window shows it, closes the sale.
        c.lvwFacturas_Click();
        c.txt[2]->setText(c.txt[3]->text());
        c.bAdicionarAbono->click();
        QCOMPARE(teststore::scalarRaw(t, "SELECT Estado FROM Ventas WHERE codigo_fac = " + numero).toString(),
                 QString("Cancelada"));
        cuadran(t, "Ventas", "Fact_xCobrar");
    }

    // Prices and quantities at the sale and purchase windows: the total
    // shown is the one stored, the one the cash dialog asks for, and the one
    // the money boxes take; on credit the balance shown closes the invoice
    // in the payments window. A line past the largest amount is refused as
    // it is entered, saying what to change.
    void totalesPagables_data()
    {
        columnas<QString, QString, QString, int, QString, QString>("precio", "cantidad", "impuesto", "lineas", "total", "rechazo");
        QTest::newRow("tres decimales") << "1.115" << "3" << "30" << 1 << "4.35" << "";
        QTest::newRow("medio exacto") << "150" << "1" << "7" << 1 << "160" << "";
        QTest::newRow("mil lineas") << "590.61" << "1" << "0" << 1000 << "590610" << "";
        QTest::newRow("el mayor importe") << "999999999999.99" << "1" << "0" << 1 << "999999999999.99" << "";
        QTest::newRow("negativo") << "-5" << "1" << "0" << 1 << "" << kNegativa;
        QTest::newRow("trece cifras") << "1000000000000" << "1" << "0" << 1 << "" << kImporte;
        QTest::newRow("billones por 32767") << "1000000000000" << "32767" << "0" << 1 << "" << kImporte;
        QTest::newRow("1e17") << "100000000000000000" << "1" << "0" << 1 << "" << kImporte;
        QTest::newRow("dos que pasan") << "600000000000" << "1" << "0" << 2 << "" << kTotal;
    }
    void totalesPagables()
    {
        QFETCH(QString, precio);
        QFETCH(QString, cantidad);
        QFETCH(QString, impuesto);
        QFETCH(int, lineas);
        QFETCH(QString, total);
        QFETCH(QString, rechazo);
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        articulo(t, "P", 30000, Val(precio), Val(precio), Val(precio), impuesto.toInt(), Val(precio));
        teststore::execRaw(t, "UPDATE ARTICULOS SET stock_maximo = 1000000");
        // A purchase revalues the cost: each invoice starts from the price.
        const auto conLineasAlPrecio = [&](bool venta) {
            teststore::execRaw(t, "UPDATE ARTICULOS SET precio_compra = " + precio);
            return conLineas(venta, cantidad, impuesto, lineas);
        };
        QString cobrado;
        fRecibirDinero::alMostrar = [&](fRecibirDinero& d) {
            cobrado = d.tTotal->text();
            d.tEfectivo->setText(d.tTotal->text());
            d.bCerrar->click();
        };
        for (const bool venta : {true, false}) {
            const QString tabla = venta ? "Ventas" : "Compras";
            msgtest::clear();
            auto w = conLineasAlPrecio(venta);
            if (!rechazo.isEmpty()) {
                QCOMPARE(msgtest::texts(), QStringList{rechazo});
                QCOMPARE(w->lvwFactura->count(), lineas - 1);
                continue;
            }
            QCOMPARE(w->lvwFactura->count(), lineas);
            QCOMPARE(caja(*w, enc::Total), total);
            QCOMPARE(caja(*w, enc::Saldo), total);
            // Paid with the total shown: stored as shown, nothing owed.
            escribir(*w, enc::Abono, caja(*w, enc::Total));
            cobrado.clear();
            QVERIFY(w->bAplicar_Click());
            QCOMPARE(cobrado, venta ? total : QString());
            const QString numero = w->numeroGuardado();
            const teststore::Row r = teststore::rowsRaw(t, "SELECT total, saldo, Estado FROM " + tabla + " WHERE codigo_fac = " + numero)[0];
            QCOMPARE(centavos(r["total"]), Dinero::Leer(total)->centavos());
            QCOMPARE(centavos(r["saldo"]), qint64(0));
            QCOMPARE(r["Estado"].toString(), QString("Cancelada"));
            if (lineas > 1)
                continue;
            // On credit with 1 paid: the balance is the total less 1, and
            // the payments window takes it whole.
            auto credito = conLineasAlPrecio(venta);
            escribir(*credito, enc::Abono, "1");
            QVERIFY(credito->bAplicar_Click());
            const QString saldo = NumText((*Dinero::Leer(total) - Dinero::DeCentavos(100)).valor());
            QCOMPARE(caja(*credito, enc::Saldo), saldo);
            QVERIFY(pagarSaldo(t, venta, credito->numeroGuardado(), saldo));
            cuadran(t, tabla, venta ? "Fact_xCobrar" : "Fact_xPagar");
            if (QTest::currentTestFailed())
                return;
        }
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstDinero t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_dinero.moc"
