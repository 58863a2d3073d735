//
// The answer to a commit lost on its way back, before or after the store
// carried the commit out, at each window whose work a second press could
// store twice: the next press finds out what became of it and runs nothing;
// the work ends stored once.
#include "Facturacion.h"
#include "fFact_xCobrar.h"
#include "fKardex.h"

#include <QApplication>
#include <QtTest>
#include <functional>
#include <memory>

using namespace fac;
using escrituras::RespuestaPerdida;

namespace {

// One kind of work at its window, ready to press: pulsar presses its button,
// hechas counts the work in the store, nombre is how the messages begin
// with it, and otraVez whether a press after it is stored is new work of
// the clerk's (a second payment) or the same invoice again.
struct Trabajo {
    std::shared_ptr<QWidget> ventana;
    std::function<void()> pulsar;
    std::function<int()> hechas;
    QString nombre, boton;
    bool femenino = true, otraVez = false;
};

int contar(const teststore::Target& t, const QString& sql) { return teststore::scalarRaw(t, sql).toInt(); }

// What the press told, its questions left out.
QStringList avisos()
{
    QStringList out;
    for (const msgtest::Call& c : msgtest::calls())
        if (c.style != MsgStyle::Question && c.style != MsgStyle::QuestionNoDefault && c.style != MsgStyle::ExclamationQuestion)
            out << c.text;
    return out;
}

Trabajo Preparar(const teststore::Target& t, const QString& tipo)
{
    articulo(t, "A1", 10, 100, 90, 80, 18, 60);
    teststore::execRaw(t, "UPDATE ARTICULOS SET stock_maximo = 1000");
    Trabajo w;
    if (tipo == "venta" || tipo == "anulación") {
        auto v = std::shared_ptr<fVentas>(nueva<fVentas>(gModoFormulario).release());
        linea(*v, "A1", "2");
        escribir(*v, enc::Abono, caja(*v, enc::Total));
        w.ventana = v;
        if (tipo == "venta") {
            w.pulsar = [v] { v->bAplicar_Click(); };
            w.hechas = [&t] { return filas(t, "Ventas"); };
            w.nombre = "La factura 1";
            w.boton = "Aplicar";
        } else {
            v->bAplicar_Click();
            w.pulsar = [v] {
                msgtest::install(noAnotar);
                v->bAnular_Click();
            };
            w.hechas = [&t] { return contar(t, "SELECT COUNT(*) FROM Ventas WHERE Estado = 'Anulada'"); };
            w.nombre = "La anulación de la factura 1";
            w.boton = "Anular";
        }
    } else if (tipo == "compra") {
        auto c = std::shared_ptr<fCompras>(nueva<fCompras>(gModoCompras).release());
        c->bAdicionarArticulo->click();
        c->txtDetalle[1]->setEditText("A1");
        c->txtDetalle[2]->setEditText("3");
        c->bActualizarArticulo->click();
        escribir(*c, enc::Abono, caja(*c, enc::Total));
        w.ventana = c;
        w.pulsar = [c] { c->bAplicar_Click(); };
        w.hechas = [&t] { return filas(t, "Compras"); };
        w.nombre = "La factura 1";
        w.boton = "Aplicar";
    } else if (tipo == "abono") {
        Compartidas(t);
        auto c = std::make_shared<fFact_xCobrar>();
        w.ventana = c;
        w.pulsar = [c] { Abonar(*c, "1.11"); };
        w.hechas = [&t] { return contar(t, "SELECT COUNT(*) FROM Fact_xCobrar WHERE codigo_fac = 1") - 1; };
        w.nombre = "El abono de 1.11 a la factura 1";
        w.boton = "Adicionar Abono";
        w.femenino = false;
        w.otraVez = true;
    } else {
        auto k = std::make_shared<fKardex>();
        k->tCodigo_art->setText("A1");
        w.ventana = k;
        w.pulsar = [k] {
            k->tCantidadArticulos->setText("5");
            k->bRecibir_Retirar[0]->click();
        };
        w.hechas = [&t] { return contar(t, "SELECT COUNT(*) FROM Kardex WHERE concepto LIKE 'Articulos Recibidos%'"); };
        w.nombre = "El ingreso de 5 unidades del artículo A1";
        w.boton = "Recibir";
        w.femenino = false;
        w.otraVez = true;
    }
    msgtest::clear();
    return w;
}

}  // namespace

class TstRespuestaPerdida : public PruebaConCobro {
    Q_OBJECT
private slots:
    void cleanup()
    {
        ado::Connection::setCommitHook({});
        PruebaConCobro::cleanup();
    }

    void unaVez_data()
    {
        columnas<QString, bool>("tipo", "guardada");
        for (const char* tipo : {"venta", "compra", "abono", "anulación", "movimiento"}) {
            QTest::newRow(qPrintable(QString("%1 no guardada").arg(tipo))) << QString(tipo) << false;
            QTest::newRow(qPrintable(QString("%1 guardada").arg(tipo))) << QString(tipo) << true;
        }
    }
    void unaVez()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, guardada);
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        const Trabajo w = Preparar(t, tipo);
        if (QTest::currentTestFailed())
            return;
        const int antes = w.hechas();
        {
            const RespuestaPerdida perdida(guardada);
            w.pulsar();
        }
        const QString quien = w.nombre.left(1).toLower() + w.nombre.mid(1);
        QCOMPARE(avisos(),
                 QStringList{"Error No: 2013. El servidor de la base de datos no confirmó que guardara " + quien
                             + ", y todavía no se sabe si se guardó. Cuando el servidor vuelva a responder, presione '" + w.boton
                             + "' de nuevo: el programa averiguará primero si se guardó, y nada se guardará dos veces."});
        QCOMPARE(w.hechas(), antes + (guardada ? 1 : 0));

        // The next press finds out, tells, and stores nothing.
        const QString a = w.femenino ? "a" : "o";
        msgtest::clear();
        w.pulsar();
        QCOMPARE(avisos(), QStringList{guardada ? w.nombre + " quedó guardad" + a
                                                      + ", aunque el servidor no llegó a confirmarlo; no hace falta repetirlo."
                                                : w.nombre + " no se guardó: el servidor no llegó a guardarl" + a + ". Presione '"
                                                      + w.boton + "' para guardarl" + a + "."});
        QCOMPARE(w.hechas(), antes + (guardada ? 1 : 0));

        // Not stored, the next press stores it; stored, the window holds it
        // as stored and the same invoice goes in no more.
        msgtest::clear();
        w.pulsar();
        QCOMPARE(w.hechas(), antes + (guardada && w.otraVez ? 2 : 1));
        QCOMPARE(Conexion().transactionDepth(), 0);
    }

    // Closed while the unit is kept, the window tells what became of it:
    // nothing looks for it afterwards.
    void alCerrar_data()
    {
        columnas<bool>("guardada");
        QTest::newRow("no guardada") << false;
        QTest::newRow("guardada") << true;
    }
    void alCerrar()
    {
        QFETCH(bool, guardada);
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        const Trabajo w = Preparar(t, "venta");
        {
            const RespuestaPerdida perdida(guardada);
            w.pulsar();
        }
        msgtest::clear();
        w.ventana->close();
        QCOMPARE(msgtest::texts(),
                 QStringList{guardada ? "La factura 1 quedó guardada, aunque el servidor no llegó a confirmarlo; no hace falta "
                                        "repetirlo."
                                      : "La factura 1 no se guardó: el servidor no llegó a guardarla."});
        QCOMPARE(filas(t, "Ventas"), guardada ? 1 : 0);
    }

    // A sale found stored is shown as the store holds it, applied, with the
    // number it was stored under although the window had moved on.
    void ventaGuardadaSeMuestra()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        const Trabajo w = Preparar(t, "venta");
        auto& v = static_cast<fVentas&>(*w.ventana);
        {
            const RespuestaPerdida perdida(true);
            w.pulsar();
        }
        QCOMPARE(caja(v, enc::Estado), QString("Nuevo"));
        QVERIFY(v.bAplicar->isEnabled());
        // The clerk meanwhile moves to another number and adds a line.
        escribir(v, enc::Numero, "5");
        linea(v, "A1", "1");
        msgtest::clear();
        QVERIFY(v.bAplicar_Click());
        QCOMPARE(msgtest::texts(),
                 QStringList{"La factura 1 quedó guardada, aunque el servidor no llegó a confirmarlo; no hace falta repetirlo."});
        QCOMPARE(caja(v, enc::Numero), QString("1"));
        QCOMPARE(caja(v, enc::Estado), QString("Cancelada"));
        QCOMPARE(v.lvwFactura->count(), 1);
        QCOMPARE(v.numeroGuardado(), QString("1"));
        QVERIFY(!v.bAplicar->isEnabled());
        QVERIFY(!v.bAceptar->isEnabled());
        QCOMPARE(stock(t, "A1"), 8);
        QCOMPARE(filas(t, "Detalles_FacVen"), 1);
        QCOMPARE(consecutivo(t, "consecutivo_venta").toInt(), 1);
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstRespuestaPerdida t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_respuestaperdida.moc"
