/*
 * Tests for the sales invoice list window: how it lists and orders a company's sales, how it
 * deletes only annulled ones, and how its buttons and menu item open, view or close invoice
 * windows. The helpers seed Ventas rows and read the list back by number. Each test opens a fresh
 * store and signs in before building the window. cleanup clears the static hooks that a test may
 * set on fAdmVentas and fRecibirDinero, and deletes every top-level widget, so later tests see no
 * closure from an earlier one and no leftover window.
 */
#include "Facturacion.h"
#include "ListView.h"
#include "Prueba.h"
#include "StatusBar.h"
#include "fAdmVentas.h"
#include "frmContenedor.h"
#include "mFacturacion.h"
#include "mVentanas.h"
#include "msgbox.h"

#include <QAction>
#include <QMdiArea>
#include <QPixmap>
#include <QPointer>
#include <QApplication>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using namespace fac;

namespace {

// Inserts one sale for user '1' whose total is ten times its number, so a list amount can be
// traced to its row: invoice 120 shows a total of 1200. The default client "0" is the one the list
// shows as CLIENTE GENERICO.
void venta(const teststore::Target& t, int numero, const QString& fecha, const QString& estado, int empresa = 1,
           const QString& cliente = "0")
{
    // The client, date and state go in one arg call so that none of them is read as a %-marker of
    // the text filled in by another.
    teststore::execRaw(t, QString("INSERT INTO Ventas (codigo_fac, codigo_cli, fecha, Estado, codigo_emp, codigo_usu, total) "
                                  "VALUES (%1, '%2', '%3', '%4', %5, '1', %6)")
                              .arg(numero)
                              .arg(cliente, fecha, estado)
                              .arg(empresa)
                              .arg(numero * 10));
}

// Reads the first column of every row, counting rows from 1, so the result is the list order as
// the clerk sees it.
QStringList numeros(ListView* lvw)
{
    QStringList n;
    for (int i = 1; i <= lvw->count(); ++i)
        n << lvw->text(i);
    return n;
}

// The finder box selects the first row whose number begins with the text.
void buscar(fAdmVentas& w)
{
    auto* finder = w.findChild<QLineEdit*>("tcodigo_fac");
    QVERIFY(finder);
    finder->setText("12");
    // The finder's matches are "12" and "120", and invoice 120 is listed first, so row 1 is the
    // one selected.
    QCOMPARE(w.lvw->selectedIndex(), 1);  // "120" comes first
    finder->setText("5");
    // Rows are 120, 12, 5, so the only match for "5" sits in row 3.
    QCOMPARE(w.lvw->selectedIndex(), 3);
}

// With TARVIK_FOTOS naming a folder, the main window is saved there as a
// picture, for looking at the windows by eye.
void foto(QWidget& w, const QString& nombre)
{
    const QString dir = qEnvironmentVariable("TARVIK_FOTOS");
    if (dir.isEmpty())
        return;
    // Pending paint events are processed first so that the grab shows the window as it was last
    // changed.
    QApplication::processEvents();
    w.grab().save(dir + "/" + nombre + ".png");
}

}  // namespace

class TstAdmVentas : public Prueba {
    Q_OBJECT
private slots:
    // The hooks are reset to empty functions so that a lambda capturing a finished test's locals
    // is never called again. Widgets go through deleteLater and processEvents so they are
    // destroyed before Prueba's own cleanup runs.
    void cleanup()
    {
        fAdmVentas::comprasAbierta = {};
        fAdmVentas::cerrarCompras = {};
        fAdmVentas::abrirPorCobrar = {};
        fRecibirDinero::alMostrar = {};
        for (QWidget* w : QApplication::topLevelWidgets())
            w->deleteLater();
        QApplication::processEvents();
        Prueba::cleanup();
    }

    // Only the company's invoices whose client exists, newest date first
    // and within a date the highest number; the finder selects by prefix.
    void listado()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        // A second company with its own user, so that its invoice 7 below shows that the list
        // filters by company.
        teststore::execRaw(t, "INSERT INTO empresas (codigo_emp, nombre_emp, costeo_inventario) VALUES (2, 'OTRA', 'PromedioSimple')");
        teststore::execRaw(t, "INSERT INTO usuarios (codigo_emp, codigo_usu, nombre_usu, password_usu, nivel_usu) VALUES (2, '1', 'OTRO', 'x', 'Asistente')");
        // Invoices 12 and 120 share a date, so their order in the list can only come from the
        // number rule.
        venta(t, 5, "2024-03-01", "Cancelada");
        venta(t, 12, "2024-03-02", "Sin Cancelar");
        venta(t, 120, "2024-03-02", "Cancelada");
        venta(t, 7, "2024-03-02", "Anulada", 2);
        auto& w = Ventana<fAdmVentas>();
        QCOMPARE(w.windowTitle(), QString("Administrador de Facturas de Venta"));
        w.cargarListView();
        QCOMPARE(numeros(w.lvw), (QStringList{"120", "12", "5"}));
        QCOMPARE(w.lvw->subItem(1, 2), QString("CLIENTE GENERICO"));
        QCOMPARE(w.lvw->subItem(1, 3), QString("0"));
        // Column 5 is the sale total, 120 * 10.
        QCOMPARE(w.lvw->subItem(1, 5), QString("1200"));
        QCOMPARE(w.lvw->subItem(2, 6), QString("Sin Cancelar"));
        QCOMPARE(StatusText(w.sb), QString("3 elemento(s) encontrado(s)"));
        QCOMPARE(w.tCodigo_emp->text(), QString("1"));
        QCOMPARE(w.lvw->columnTitles().value(5), QString("Valor de la Venta :"));
        buscar(w);
    }
    // Only annulled invoices are deleted, with their lines and payments.
    void eliminar()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        venta(t, 1, "2024-03-01", "Cancelada");
        venta(t, 2, "2024-03-02", "Anulada");
        teststore::execRaw(t, "INSERT INTO Detalles_FacVen (codigo_fac, codigo_emp, codigo_art, cantidad) VALUES (2, 1, 'X', 1)");
        // One line and one payment on the annulled invoice, both expected to go with it.
        teststore::execRaw(t, "INSERT INTO Fact_xCobrar (codigo_fac, num_abono, valor_abono, codigo_emp) VALUES (2, 1, 0, 1)");
        auto& w = Ventana<fAdmVentas>();
        w.cargarListView();
        // Invoice 2 is newer, so it is row 1 and the paid invoice 1 is row 2.
        QCOMPARE(numeros(w.lvw), (QStringList{"2", "1"}));
        // Row 2 is invoice 1, which is Cancelada, so the deletion is refused before any question
        // is asked.
        w.lvw->select(2);
        w.Eliminar();
        QCOMPARE(msgtest::texts(), QStringList{"Primero debe Anular la factura para proceder a su eliminación"});
        QCOMPARE(msgtest::calls()[0].title, w.windowTitle());
        QCOMPARE(filas(t, "Ventas"), 2);

        // Answering No to the confirmation must leave the annulled invoice in place.
        msgtest::install([](const msgtest::Call&) { return MsgResult::No; });
        w.lvw->select(1);
        w.Eliminar();
        QCOMPARE(msgtest::texts(), QStringList{"Se procederá a eliminar la Factura 2. Está seguro?"});
        QCOMPARE(msgtest::calls()[0].style, MsgStyle::ExclamationQuestion);
        QCOMPARE(filas(t, "Ventas"), 2);

        // With the default answers the deletion goes through: the row leaves both the list and the
        // store, and its lines and payments go with it.
        msgtest::install();
        w.lvw->select(1);
        w.Eliminar();
        QCOMPARE(numeros(w.lvw), QStringList{"1"});
        QCOMPARE(filas(t, "Ventas"), 1);
        QCOMPARE(filas(t, "Detalles_FacVen"), 0);
        QCOMPARE(filas(t, "Fact_xCobrar"), 0);

        // With an empty list, each action that needs a selection says so without touching the
        // store.
        w.lvw->clear();
        msgtest::clear();
        w.Eliminar();
        w.Propiedades();
        w.AbrirCuenta();
        QCOMPARE(msgtest::texts(), (QStringList{"Seleccione un elemento de la lista",
                                                "No hay elemento seleccionado para efectuar esta acción.",
                                                "Seleccione un elemento de la lista"}));
    }

    // "Nuevo" closes the purchase window and opens the next number; the
    // menu item refuses while the purchase window is open; "Salir" leaves
    // the sales mode at 3; "Propiedades" shows the stored sale.
    void abrirFacturas()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        // The counter stands at 9 and invoice 9 exists, so "Nuevo" must propose 10.
        teststore::execRaw(t, "UPDATE empresas SET consecutivo_venta = 9");
        venta(t, 9, "2024-03-01", "Cancelada");
        bool compras = true, cerrada = false;
        // The hooks stand in for the purchase window. It reports itself open until cerrarCompras
        // runs, which also marks that the close happened.
        fAdmVentas::comprasAbierta = [&] { return compras; };
        fAdmVentas::cerrarCompras = [&] {
            cerrada = true;
            compras = false;
        };
        QString cuenta;
        fAdmVentas::abrirPorCobrar = [&](const QString& c) { cuenta = c; };
        auto& w = Ventana<fAdmVentas>();
        w.cargarListView();

        // The menu item only refuses while the purchase window is open. Unlike the button, it
        // opens no sale.
        w.findChild<QAction*>("mnuNuevaFactura")->trigger();
        QCOMPARE(msgtest::texts(), QStringList{"cierre la ventana Factura de compra antes de continuar"});
        QVERIFY(!VentanaAbierta<fVentas>());

        // cmd[0] is "Nuevo". It closes the purchase window through the hook and then opens the
        // next number in entry mode 2, not yet applied.
        w.cmd[0]->click();
        QVERIFY(cerrada);
        fVentas* v = VentanaAbierta<fVentas>();
        QVERIFY(v);
        QCOMPARE(caja(*v, enc::Numero), QString("10"));
        QCOMPARE(gModoFormulario, 2);
        QVERIFY(v->nuevaSinAplicar());

        w.lvw->select(1);
        // cmd[3] hands the selected sale's client code to the receivables hook.
        w.cmd[3]->click();
        QCOMPARE(cuenta, QString("0"));

        w.lvw->select(1);
        // Viewing happens with queued events, so they are processed before looking for the window.
        // It opens in mode 3 with "Aplicar" disabled.
        w.Propiedades();
        QApplication::processEvents();
        v = VentanaAbierta<fVentas>();
        QCOMPARE(caja(*v, enc::Numero), QString("9"));
        QCOMPARE(v->modo(), 3);
        QVERIFY(!v->bAplicar->isEnabled());

        // cmd[4] ("Salir") leaves the shared sales mode at 3 and closes the list once pending
        // deletions run.
        w.cmd[4]->click();
        QCOMPARE(gModoFormulario, 3);
        QApplication::processEvents();
        QVERIFY(!VentanaAbierta<fAdmVentas>());
    }

    // A sale as a new user makes it: the main window's menu, the list,
    // "Nuevo", a line, the cash and the change, then the list again.
    void desdeElMenu()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        // Article A1 is given stock 10 and price 100 at an 18% rate. The line of 2 below then
        // totals 2 * 100 * 1.18 = 236.
        articulo(t, "A1", 10, 100, 90, 80, 18, 60);
        RegistrarMenusFacturacion();
        frmContenedor principal;
        principal.resize(1400, 900);
        principal.show();
        // The menu entry is triggered as a user would; the list window it opens must then be found
        // among the open windows.
        principal.item("venta")->trigger();
        QApplication::processEvents();
        auto* lista = VentanaAbierta<fAdmVentas>();
        QVERIFY(lista);
        lista->cmd[0]->click();
        // QPointer is used because the annulment below runs in a different window, and this one
        // may be deleted before that comparison.
        QPointer<fVentas> v = VentanaAbierta<fVentas>();
        QVERIFY(v);
        QVERIFY(v->isVisible());
        linea(*v, "A1", "2");
        escribir(*v, enc::Abono, "236");
        QString cambio;
        foto(principal, "venta-nueva");
        QPixmap dialogo;
        // The cash dialog is driven from its hook. 300 received against 236 leaves 64 in change,
        // which is read before the dialog closes.
        fRecibirDinero::alMostrar = [&](fRecibirDinero& d) {
            d.tEfectivo->setText("300");
            d.tEfectivo_LostFocus();
            cambio = d.tCambio->text();
            dialogo = d.grab();
            d.bCerrar->click();
        };
        v->bAplicar->click();
        QCOMPARE(cambio, QString("64"));
        foto(principal, "venta-aplicada");
        if (!qEnvironmentVariableIsEmpty("TARVIK_FOTOS"))
            dialogo.save(qEnvironmentVariable("TARVIK_FOTOS") + "/cambio.png");
        // Two units sold leave 8 of the 10 in stock.
        QCOMPARE(stock(t, "A1"), 8);
        lista->cargarListView();
        QCOMPARE(numeros(lista->lvw), QStringList{"1"});
        lista->lvw->select(1);
        lista->Propiedades();
        QApplication::processEvents();
        foto(principal, "venta-vista");
        fVentas* vista = VentanaAbierta<fVentas>();
        // "Propiedades" must open a separate viewing window, not reuse the entry window.
        QVERIFY(vista && vista != v);
        // Only the "Desea Digitar..." question is answered No, so the annulment proceeds without
        // that step. Annulling puts the two units back, for a stock of 10.
        msgtest::install([](const msgtest::Call& c) { return c.text.startsWith("Desea Digitar") ? MsgResult::No : MsgResult::Yes; });
        vista->bAnular->click();
        QCOMPARE(stock(t, "A1"), 10);
        lista->cargarListView();
        QCOMPARE(lista->lvw->subItem(1, 6), QString("Anulada"));
        foto(principal, "venta-anulada");
    }
};

int main(int argc, char** argv)
{
    // The QApplication must exist before the test object builds any widget.
    QApplication app(argc, argv);
    TstAdmVentas t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_admventas.moc"
