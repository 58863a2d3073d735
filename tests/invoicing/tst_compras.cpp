/*
 * Tests for the purchase invoice window and its list, several of them run side by side on the sale
 * window. They cover what an apply writes under each costing method, the annulment that undoes it,
 * the refusals made before any write, and the stock-maximum and taken-number cases. They also
 * check that a failure at any single write rolls the whole store back, that each window keeps its
 * own line state, and what the pole display shows. The same binary also serves as the child
 * process of the concurrency test: PROCESOS_MAIN routes "--compras" to Compras, where each of two
 * processes applies purchases of one article against a shared store. Most tests compare a dump of
 * the touched tables from before and after, to prove that nothing was written.
 */
#include "Facturacion.h"
#include "Foco.h"
#include "ListView.h"
#include "Prueba.h"
#include "TestStore.h"
#include "fAdmCompras.h"
#include "fAdmVentas.h"
#include "fCompras.h"
#include "fVentas.h"
#include "frmContenedor.h"
#include "mCompras.h"
#include "mDestinoBusqueda.h"
#include "mFuncionesCajas.h"
#include "mVblesGlobales.h"
#include "mVentanas.h"
#include "msgbox.h"
#include "textfmt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QtTest>
#include <cstdio>
#include <memory>

namespace {

// The last message shown when an apply fails partway, on each window.
const QString kErrorAplicar = "Error en el evento Click del comando bAplicar del formulario fCompras";
const QString kErrorAplicarVenta = "Error en el evento Click del comando bAplicar del formulario fVentas";

using fac::caja;
using fac::escribir;
using fac::FalloEnEscritura;
using fac::filas;
using fac::firmar;
using fac::noAnotar;
using fac::Pantalla;
using fac::stock;

// Seeds a physical article at an 18% rate with sale prices 100/90/80 and no minimum stock. The
// cost is written with 17 significant digits so that a value such as 19.99 reads back from the
// store exactly. The maximum defaults high enough that only stockMaximo hits it.
void articulo(const teststore::Target& t, const QString& codigo, int cantidad, double costo, int maximo = 30000)
{
    teststore::execRaw(t, QString("INSERT INTO ARTICULOS (codigo_art, descripcion_art, precio_compra, impuesto, precio_venta1, "
                                  "precio_venta2, precio_venta3, cantidad, stock_minimo, stock_maximo, tipo_art, imagen_art) "
                                  "VALUES ('%1', 'ARTICULO %1', %2, 18, 100, 90, 80, %3, 0, %4, 'FISICO', '')")
                              .arg(codigo)
                              .arg(costo, 0, 'g', 17)
                              .arg(cantidad)
                              .arg(maximo));
}

double costo(const teststore::Target& t, const QString& codigo)
{
    return teststore::scalarRaw(t, QString("SELECT precio_compra FROM ARTICULOS WHERE codigo_art = '%1'").arg(codigo)).toDouble();
}

// Every row of the tables a purchase apply or annulment touches, its mark
// included, as text.
QStringList volcado(const teststore::Target& t)
{
    return fac::volcado(t, {"Compras", "Detalles_FacCom", "Fact_xPagar", "Kardex", "ARTICULOS", "empresas", "marcas"});
}

// A new purchase on the company's next number, as the list opens it.
std::unique_ptr<fCompras> nueva() { return fac::nueva<fCompras>(gModoCompras); }

// One line entered by hand: "Adicionar", code, quantity, the unit cost typed
// (left as looked up when empty), "Actualizar".
void linea(fCompras& w, const QString& codigo, const QString& cantidad, const QString& costoUnitario = QString())
{
    // When a unit cost is given, txtDetalle3_LostFocus runs after it is typed so the line
    // recomputes from that cost before "Actualizar" takes it. With no cost, the looked-up cost
    // stands.
    w.bAdicionarArticulo->click();
    w.txtDetalle[1]->setEditText(codigo);
    w.txtDetalle[2]->setEditText(cantidad);
    if (!costoUnitario.isEmpty()) {
        w.txtDetalle[3]->setEditText(costoUnitario);
        w.txtDetalle3_LostFocus();
    }
    w.bActualizarArticulo->click();
}

// A new sale or purchase, as its list opens it.
std::unique_ptr<fFacturaBase> nuevaDe(bool venta)
{
    if (venta)
        return fac::nueva<fVentas>(gModoFormulario);
    return nueva();
}

// The data rows of a test run on both invoice windows.
void lasDosFacturas()
{
    QTest::addColumn<bool>("venta");
    QTest::newRow("venta") << true;
    QTest::newRow("compra") << false;
}

// One line of article codigo in either window.
void lineaEn(fFacturaBase& w, const QString& codigo, const QString& cantidad)
{
    // A sale goes through fac::linea and anything else is treated as a purchase. The cost is never
    // typed, so both windows keep the looked-up values.
    if (auto* v = qobject_cast<fVentas*>(&w))
        fac::linea(*v, codigo, cantidad);
    else
        linea(static_cast<fCompras&>(w), codigo, cantidad);
}

// Quantity and unit cost of purchase i of process p in the concurrency test.
int cantidadDe(int p, int i) { return 1 + (i + p) % 5; }
// Always between 10 and 32. For process 1 and purchase 2 this is 10 + (14 + 3) % 23 = 27, so the
// two processes buy at different costs and the weighted average depends on their order.
int precioDe(int p, int i) { return 10 + (i * 7 + p * 3) % 23; }

// A child process: veces purchases of article W under the weighted
// average, applied again as a clerk would until each is stored.
int Compras(const QStringList& args)
{
    // The store comes from the process arguments, and the process index and purchase count are
    // read from arguments 6 and 7.
    const teststore::Target t = procesos::DestinoDeArgumentos(args);
    const int proceso = args.value(6).toInt();
    const int veces = args.value(7).toInt();
    msgtest::install();
    teststore::openOn(Conexion(), t);
    firmar(0);
    // Each process signs as its own user, so that concurrencia can see from codigo_usu which
    // process stored each invoice.
    gCodigoUsu = QString::number(proceso + 1);  // tells the two apart in the store
    for (int i = 0; i < veces; ++i) {
        auto w = nueva();
        w->bAdicionarArticulo->click();
        w->txtDetalle[1]->setEditText("W");
        w->txtDetalle[2]->setEditText(QString::number(cantidadDe(proceso, i)));
        w->txtDetalle[3]->setEditText(QString::number(precioDe(proceso, i)));
        w->txtDetalle3_LostFocus();
        // A nonzero result from the repeated apply becomes the exit code, so the parent sees that
        // this child failed.
        if (const int r = fac::AplicarInsistiendo(*w))
            return r;
    }
    return 0;
}

}  // namespace

class TstCompras : public QObject {
    Q_OBJECT
private slots:
    void init() { msgtest::install(); }
    void cleanup()
    {
        // The write hook, the cash dialog hook and the message capture are removed, and every
        // invoice window is deleted. Then the globals, the shared modes among them, are reset so
        // that the next test starts with no window open.
        ado::Connection::setWriteHook({});
        fRecibirDinero::alMostrar = {};
        msgtest::uninstall();
        delete VentanaAbierta<fCompras>();
        delete VentanaAbierta<fVentas>();
        delete VentanaAbierta<fAdmCompras>();
        delete VentanaAbierta<fAdmVentas>();
        ReiniciarVariablesGlobales();
    }

    // A credit purchase under each costing method: header, line, payment,
    // Kardex, stock, cost and counter as stored; then the annulment takes
    // the stock out and revalues the cost back, once only.
    void compraYAnulacion_data()
    {
        QTest::addColumn<int>("metodo");
        QTest::addColumn<QString>("precio");
        QTest::addColumn<double>("costoAplicada");
        QTest::addColumn<double>("costoAnulada");
        // 10 in stock at 15, 10 received.
        QTest::newRow("PromedioPonderado") << 0 << "20" << 18.0 << 16.0;      // 17.5 -> 18; (360 - 200) / 10
        // Simple: the stored 15 and the price 20 average to 17.5 and round to 18. The annulment
        // averages the current 18 with 20.
        QTest::newRow("PromedioSimple") << 1 << "20" << 18.0 << 19.0;         // 17.5 -> 18; (18 + 20) / 2
        QTest::newRow("UltimoPrecio") << 2 << "19.99" << 19.99 << 19.99;     // the price, not rounded
    }
    void compraYAnulacion()
    {
        QFETCH(int, metodo);
        QFETCH(QString, precio);
        QFETCH(double, costoAplicada);
        QFETCH(double, costoAnulada);
        TESTSTORE_OPEN_FRESH(t);
        // The data row's method number signs the company in under that costing method.
        firmar(metodo);
        // The counter is set to 6 so that the proposed number 7 can only come from it.
        teststore::execRaw(t, "UPDATE empresas SET consecutivo_compra = 6 WHERE codigo_emp = 1");
        articulo(t, "A1", 10, 15);
        auto w = nueva();
        QCOMPARE(caja(*w, enc::Numero), QString("7"));
        QCOMPARE(caja(*w, enc::Estado), QString("Nuevo"));
        QCOMPARE(w->tNombre_prov->text(), QString("PROVEEDOR GENERICO"));
        QVERIFY(!w->txt[enc::Ncf]->isEnabled());

        // "Incluir" frees the supplier's NCF box; clearing it empties the box.
        w->Check1->setChecked(true);
        w->Check1_Click();
        QVERIFY(w->txt[enc::Ncf]->isEnabled());
        escribir(*w, enc::Ncf, "X0000000001");
        w->Check1->setChecked(false);
        w->Check1_Click();
        QVERIFY(!w->txt[enc::Ncf]->isEnabled());
        QVERIFY(caja(*w, enc::Ncf).isEmpty());
        w->Check1->setChecked(true);
        w->Check1_Click();
        escribir(*w, enc::Ncf, "B0100000077");
        w->cb3->setCurrentIndex(1);
        w->cb3_Click();

        // The look-up takes the stored cost at rate 0; the typed cost wins.
        w->bAdicionarArticulo->click();
        w->txtDetalle[1]->setEditText("A1");
        // Boxes 3 and 6 show the stored cost 15 and box 4 shows rate 0. A purchase line carries no
        // tax, so box 6 equals the unit cost.
        QCOMPARE(w->txtDetalle[3]->currentText(), QString("15"));
        QCOMPARE(w->txtDetalle[4]->currentText(), QString("0"));
        QCOMPARE(w->txtDetalle[6]->currentText(), QString("15"));
        w->txtDetalle[2]->setEditText("10");
        w->txtDetalle[3]->setEditText(precio);
        w->txtDetalle3_LostFocus();
        QCOMPARE(w->txtDetalle[6]->currentText(), precio);
        w->bActualizarArticulo->click();
        QCOMPARE(w->lvwFactura->count(), 1);
        // For "19.99" the total is 199.9, compared as NumText gives it.
        const double total = 10 * Val(precio);  // the net is not rounded, the line subtotal is
        QCOMPARE(caja(*w, enc::Total), NumText(total));

        msgtest::clear();
        // An abono of 000 still asks for confirmation. The default answer lets the apply store the
        // invoice as a credit purchase with its whole total outstanding.
        QVERIFY(w->bAplicar_Click());
        QCOMPARE(msgtest::texts(), QStringList{"Es correcto el abono a la factura por $ 000 ?"});
        const auto c = teststore::rowsRaw(t, "SELECT codigo_fac, codigo_prov, forma_pago, total, saldo, Estado, codigo_emp, codigo_usu, ncf "
                                             "FROM Compras");
        QCOMPARE(c.size(), 1);
        QCOMPARE(c[0]["codigo_fac"].toInt(), 7);
        QCOMPARE(c[0]["codigo_prov"].toString(), QString("0"));
        QCOMPARE(c[0]["forma_pago"].toString(), QString("CREDITO"));
        QCOMPARE(c[0]["total"].toDouble(), total);
        QCOMPARE(c[0]["saldo"].toDouble(), total);
        QCOMPARE(c[0]["Estado"].toString(), QString("Sin Cancelar"));
        QCOMPARE(c[0]["codigo_usu"].toString(), QString("1"));
        QCOMPARE(c[0]["ncf"].toString(), QString("B0100000077"));
        const auto d = teststore::rowsRaw(t, "SELECT codigo_art, cantidad, valor_unitario, impuesto, precio_compra_det FROM Detalles_FacCom");
        QCOMPARE(d.size(), 1);
        QCOMPARE(d[0]["cantidad"].toInt(), 10);
        QCOMPARE(d[0]["valor_unitario"].toDouble(), Val(precio));
        QCOMPARE(d[0]["impuesto"].toInt(), 0);
        QCOMPARE(d[0]["precio_compra_det"].toDouble(), Val(precio));
        const auto a = teststore::rowsRaw(t, "SELECT codigo_fac, num_abono, valor_abono FROM Fact_xPagar");
        QCOMPARE(a.size(), 1);
        QCOMPARE(a[0]["codigo_fac"].toInt(), 7);
        QCOMPARE(a[0]["num_abono"].toInt(), 1);
        // A credit purchase still stores payment number 1, with a value of 0.
        QCOMPARE(a[0]["valor_abono"].toDouble(), 0.0);
        QCOMPARE(filas(t, "Fact_xCobrar"), 0);
        QCOMPARE(stock(t, "A1"), 20);
        QCOMPARE(costo(t, "A1"), costoAplicada);
        auto k = teststore::rowsRaw(t, "SELECT concepto, unidades_entrantes, unidades_salientes, saldo, precio_compra FROM Kardex");
        QCOMPARE(k.size(), 1);
        QCOMPARE(k[0]["concepto"].toString(), QString("Factura de Compra 7"));
        QCOMPARE(k[0]["unidades_entrantes"].toString(), QString("10"));
        QCOMPARE(k[0]["unidades_salientes"].toString(), QString("-"));
        QCOMPARE(k[0]["saldo"].toInt(), 20);
        QCOMPARE(k[0]["precio_compra"].toDouble(), Val(precio));
        QCOMPARE(teststore::scalarRaw(t, "SELECT consecutivo_compra FROM empresas WHERE codigo_emp = 1").toInt(), 7);
        // A purchase moves only the purchase counter; the sale counter stays at 0.
        QCOMPARE(teststore::scalarRaw(t, "SELECT consecutivo_venta FROM empresas WHERE codigo_emp = 1").toInt(), 0);
        // Once stored, the window locks: Aplicar and Aceptar are disabled, Anular shows, Cancelar
        // reads "Cerrar" and the line boxes are off. A second apply must return false and add no
        // row.
        QVERIFY(!w->bAplicar->isEnabled());
        QVERIFY(!w->bAceptar->isEnabled());
        QVERIFY(!w->bAnular->isHidden());
        QCOMPARE(w->bCancelar->text(), QString("Cerrar"));
        QVERIFY(!w->txtDetalle[1]->isEnabled());
        QVERIFY(!w->bAplicar_Click());
        QCOMPARE(filas(t, "Compras"), 1);

        // Annulled from the list's view; box 0 typed afterwards is ignored.
        w.reset();
        auto v = std::make_unique<fCompras>();
        v->MostrarFactura("7");
        QCOMPARE(v->modo(), 3);
        QCOMPARE(gModoCompras, 3);
        QCOMPARE(caja(*v, enc::Estado), QString("Sin Cancelar"));
        QCOMPARE(caja(*v, enc::Ncf), QString("B0100000077"));
        QCOMPARE(v->lvwFactura->count(), 1);
        QVERIFY(!v->fraArticulo->isEnabled());
        QVERIFY(v->bAnular->isEnabled());
        // Invoice number 8 is typed into the viewed window, but the annulment must still act on
        // the invoice that was loaded, 7. Only the notes are taken from the boxes.
        escribir(*v, enc::Numero, "8");
        escribir(*v, enc::Notas, "MERCANCIA DEVUELTA");
        // The second message asked is the irreversible-operation question. noAnotar supplies the
        // answers for this path.
        msgtest::install(noAnotar);
        QVERIFY(v->bAnular_Click());
        QCOMPARE(msgtest::texts().value(1),
                 QString("Esta operación es irreversible, si continua, los artículos pedidos se extraerán del inventario. Desea continuar?"));
        QCOMPARE(msgtest::calls().value(1).title, QString("Factura de Compra"));
        QCOMPARE(teststore::scalarRaw(t, "SELECT Estado FROM Compras WHERE codigo_fac = 7").toString(), QString("Anulada"));
        QCOMPARE(teststore::scalarRaw(t, "SELECT notas FROM Compras WHERE codigo_fac = 7").toString(), QString("MERCANCIA DEVUELTA"));
        QCOMPARE(stock(t, "A1"), 10);
        QCOMPARE(costo(t, "A1"), costoAnulada);
        k = teststore::rowsRaw(t, "SELECT unidades_entrantes, unidades_salientes, saldo, precio_compra FROM Kardex "
                                  "WHERE concepto = 'Factura de Compra Anulada 7'");
        QCOMPARE(k.size(), 1);
        QCOMPARE(k[0]["unidades_entrantes"].toString(), QString("-"));
        QCOMPARE(k[0]["unidades_salientes"].toString(), QString("10"));
        QCOMPARE(k[0]["saldo"].toInt(), 10);
        QCOMPARE(k[0]["precio_compra"].toDouble(), Val(precio));
        // The annulment changes the state, the stock, the cost and Kardex, but leaves the payment
        // rows.
        QCOMPARE(filas(t, "Fact_xPagar"), 1);  // payments stay
        // After annulling, the window leaves view mode 3 for 0, and Anular is disabled.
        QCOMPARE(v->modo(), 0);
        QVERIFY(!v->bAnular->isEnabled());

        // A window that loaded it before it was annulled elsewhere.
        teststore::execRaw(t, "UPDATE Compras SET Estado = 'Sin Cancelar'");
        auto v2 = std::make_unique<fCompras>();
        v2->MostrarFactura("7");
        teststore::execRaw(t, "UPDATE Compras SET Estado = 'Anulada'");
        const QStringList antes = volcado(t);
        msgtest::install(noAnotar);
        QVERIFY(!v2->bAnular_Click());
        QCOMPARE(msgtest::texts().last(), QString("La factura 7 ya estaba anulada: no se extrajo nada del inventario"));
        QCOMPARE(volcado(t), antes);
    }

    // The maximum-stock warning, then its question; the limit itself passes.
    void stockMaximo_data()
    {
        QTest::addColumn<QString>("cantidad");
        QTest::addColumn<bool>("respuesta");
        QTest::addColumn<QStringList>("mensajes");
        QTest::addColumn<int>("lineas");
        // The limit is 10 with 8 in stock, so a line of 2 reaches it and passes silently. A line
        // of 3 takes the stock to 11, which shows the warning and then the question.
        const QString aviso = "El artículo M ha sobrepasado el máximo permitido de artículos el cual es de 10 Artículos. ";
        const QString pregunta = "Desea registrar el pedido de todas formas?";
        QTest::newRow("hasta el maximo") << "2" << true << QStringList{} << 1;
        QTest::newRow("encima, Si") << "3" << true << QStringList{aviso, pregunta} << 1;
        QTest::newRow("encima, No") << "3" << false << QStringList{aviso, pregunta} << 0;
    }
    void stockMaximo()
    {
        QFETCH(QString, cantidad);
        QFETCH(bool, respuesta);
        QFETCH(QStringList, mensajes);
        QFETCH(int, lineas);
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        articulo(t, "M", 8, 5, 10);
        auto w = nueva();
        // Every box gets the same answer from the data row. Yes keeps the line; No drops it.
        msgtest::install([respuesta](const msgtest::Call&) { return respuesta ? MsgResult::Yes : MsgResult::No; });
        linea(*w, "M", cantidad);
        QCOMPARE(msgtest::texts(), mensajes);
        if (!mensajes.isEmpty())
            QCOMPARE(msgtest::calls()[0].style, MsgStyle::Exclamation);
        QCOMPARE(w->lvwFactura->count(), lineas);
        if (lineas == 0) {
            // No leaves the line in the boxes for correction.
            QCOMPARE(w->txtDetalle[1]->currentText(), QString("M"));
            // Detail mode 2 means the line is still being edited, so the clerk can correct the
            // quantity and press Actualizar again.
            QCOMPARE(w->detalle().modo(), 2);
        }
    }

    // Another workstation removes a line's article while the invoice is
    // entered: the apply names it and stores nothing, whether the removal
    // came before the check or while the cash of a sale was counted.
    void articuloEliminado_data()
    {
        columnas<bool, bool>("venta", "enElCobro");
        QTest::newRow("venta, antes de aplicar") << true << false;
        QTest::newRow("venta, durante el cobro") << true << true;
        QTest::newRow("compra") << false << false;
    }
    void articuloEliminado()
    {
        QFETCH(bool, venta);
        QFETCH(bool, enElCobro);
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        articulo(t, "Q", 10, 25);
        articulo(t, "R", 10, 25);
        auto w = nuevaDe(venta);
        lineaEn(*w, "Q", "2");
        lineaEn(*w, "R", "3");
        const QString borrar = "DELETE FROM ARTICULOS WHERE codigo_art = 'R'";
        int cobros = 0;
        // pagarContando sets up the cash dialog so that it counts each time it opens and runs the
        // lambda while it is showing. This is where the article is deleted when enElCobro is set.
        fac::pagarContando(cobros, [&] {
            if (enElCobro)
                teststore::execRaw(t, borrar);
        });
        escribir(*w, enc::Abono, caja(*w, enc::Total));
        // Without enElCobro, the deletion happens before the snapshot, so the snapshot already
        // lacks article R.
        if (!enElCobro)
            teststore::execRaw(t, borrar);
        const QStringList antes = fac::volcado(t);
        msgtest::clear();
        QVERIFY(!w->bAplicar_Click());
        QCOMPARE(msgtest::texts(),
                 QStringList{"El artículo R ya no existe: otra estación de trabajo lo eliminó mientras se ingresaba esta "
                             "factura, y la factura no se guardó. Elimine esa línea de la factura, o registre el artículo "
                             "de nuevo, y presione 'Aplicar' otra vez."});
        QCOMPARE(cobros, enElCobro ? 1 : 0);
        // The full dump is only compared when the deletion came first. When it happens during the
        // cash count, the snapshot still holds R, and only the counts below apply.
        if (!enElCobro)
            QCOMPARE(fac::volcado(t), antes);
        const QString lado = venta ? "Ventas" : "Compras", detalles = venta ? "Detalles_FacVen" : "Detalles_FacCom";
        QCOMPARE(filas(t, lado) + filas(t, detalles) + filas(t, "Kardex"), 0);
        QCOMPARE(stock(t, "Q"), 10);
        // The refusal leaves the window entering a new invoice, with Aplicar enabled for the retry
        // the message asks for.
        QCOMPARE(caja(*w, enc::Estado), QString("Nuevo"));
        QVERIFY(w->bAplicar->isEnabled());
    }

    // Refusals before anything is written.
    void rechazos()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        articulo(t, "Q", 10, 25);
        auto w = nueva();
        const QStringList antes = volcado(t);
        // Each refusal must return false, show the given text first and leave every touched table
        // as the snapshot had it.
        auto intenta = [&](const QString& mensaje) {
            msgtest::clear();
            QVERIFY(!w->bAplicar_Click());
            QCOMPARE(msgtest::texts().value(0), mensaje);
            QCOMPARE(volcado(t), antes);
        };
        intenta("Ingrese los artículos de la factura");
        msgtest::install([](const msgtest::Call&) { return MsgResult::No; });
        // Aceptar with no lines shows the same refusal, then asks whether to close the window. The
        // answer No keeps it open.
        w->bAceptar_Click();
        QCOMPARE(msgtest::texts(), (QStringList{"Ingrese los artículos de la factura", "Cerrar la ventana?"}));
        msgtest::install();

        // A code the look-up did not find, with the row of another article.
        w->bAdicionarArticulo->click();
        w->txtDetalle[1]->setEditText("Q");
        // The look-up filled the line for Q; the code is then replaced with one it cannot find.
        // Actualizar must refuse rather than keep Q's row under the new code.
        w->txtDetalle[1]->setEditText("NOEXISTE");
        msgtest::clear();
        w->bActualizarArticulo->click();
        QCOMPARE(msgtest::texts(), QStringList{"Ingrese Código del articulo y Cantidad"});
        QCOMPARE(w->lvwFactura->count(), 0);
        // The line is still open for editing, and that alone blocks the apply.
        intenta("Termine de adicionar o editar el artículo (Actualizar u Omitir) antes de aplicar la factura");
        // A negative cost or a cost that is no plain number is no line.
        const QString negativa = "La cantidad, el valor unitario y el impuesto de la línea no pueden ser negativos";
        // A negative cost has its own message. A comma decimal or a letter is not read as a number
        // at all, so it gets the code-and-quantity message.
        for (const auto& [mal, mensaje] : {std::pair<const char*, QString>{"-5", negativa},
                                           {"1,5", "Ingrese Código del articulo y Cantidad"},
                                           {"x", "Ingrese Código del articulo y Cantidad"}}) {
            w->txtDetalle[1]->setEditText("Q");
            w->txtDetalle[3]->setEditText(mal);
            w->txtDetalle3_LostFocus();
            msgtest::clear();
            w->bActualizarArticulo->click();
            QCOMPARE(msgtest::texts(), QStringList{mensaje});
            QCOMPARE(w->lvwFactura->count(), 0);
        }
        // Omitir drops the half-entered line, so that the full line below starts clean.
        w->bOmitir->click();

        linea(*w, "Q", "1");
        QCOMPARE(w->lvwFactura->count(), 1);
        QCOMPARE(caja(*w, enc::Total), QString("25"));
        // A minus sign, a comma decimal or a trailing letter in the discount or the abono gives
        // the same money-format message.
        const QString dinero = "El descuento y el abono deben ser cantidades positivas escritas con punto decimal y a lo sumo dos decimales";
        for (const char* mal : {"-5", "1,5", "5a"}) {
            escribir(*w, enc::Abono, mal);
            intenta(dinero);
        }
        // 000 is a valid amount, so a valid abono is left while the discount is tested.
        escribir(*w, enc::Abono, "000");
        escribir(*w, enc::Descuento, "-1");
        intenta(dinero);
        escribir(*w, enc::Descuento, "000");
        // Paying 26 on a total of 25 would leave a balance of -1.
        escribir(*w, enc::Abono, "26");
        intenta("El saldo no puede dar resultados negativos");
        escribir(*w, enc::Abono, "25");
        escribir(*w, enc::Numero, "1x");
        intenta("Verifique el Código de la factura");
        escribir(*w, enc::Numero, "1");

        // The list's "Salir" sets the shared mode to 3: nothing applies
        // until the window is entering a new purchase again.
        gModoCompras = 3;
        intenta("La ventana ya no está ingresando una factura nueva; abra una factura nueva desde el listado de compras");
        gModoCompras = 2;
        msgtest::clear();
        // Full payment stores the invoice as Cancelada without a question, and with no row in
        // Fact_xPagar.
        QVERIFY(w->bAplicar_Click());
        QVERIFY(msgtest::calls().isEmpty());
        QCOMPARE(teststore::scalarRaw(t, "SELECT Estado FROM Compras").toString(), QString("Cancelada"));
        QCOMPARE(filas(t, "Fact_xPagar"), 0);

        // A viewed purchase never applies.
        auto v = std::make_unique<fCompras>();
        v->MostrarFactura("1");
        const QStringList guardada = volcado(t);
        msgtest::clear();
        // A window opened with MostrarFactura refuses to apply and writes nothing.
        QVERIFY(!v->bAplicar_Click());
        QCOMPARE(volcado(t), guardada);
    }

    void abonoNoConfirmado_data() { lasDosFacturas(); }
    // No to "Es correcto el abono ...?" stores nothing and leaves the state
    // the balance gave; Yes on the next apply stores the invoice.
    void abonoNoConfirmado()
    {
        QFETCH(bool, venta);
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        articulo(t, "Q", 10, 25);
        // pagarCon is set up first so that the sale row does not stop at the cash dialog.
        fac::pagarCon();
        auto w = nuevaDe(venta);
        lineaEn(*w, "Q", "2");
        escribir(*w, enc::Abono, "10");
        const QStringList antes = fac::volcado(t);
        // Only the abono question is answered No. With 10 paid on a total that is not fully
        // covered, the state box already reads Sin Cancelar before the refusal.
        msgtest::install(
            [](const msgtest::Call& c) { return c.text.startsWith("Es correcto el abono") ? MsgResult::No : MsgResult::Yes; });
        QVERIFY(!w->bAplicar_Click());
        QCOMPARE(msgtest::texts(), QStringList{"Es correcto el abono a la factura por $ 10 ?"});
        QCOMPARE(caja(*w, enc::Estado), QString("Sin Cancelar"));
        QCOMPARE(fac::volcado(t), antes);
        QVERIFY(w->bAplicar->isEnabled());

        msgtest::install();
        QVERIFY(w->bAplicar_Click());
        const QString tabla = venta ? "Ventas" : "Compras";
        QCOMPARE(teststore::scalarRaw(t, "SELECT Estado FROM " + tabla).toString(), QString("Sin Cancelar"));
        QCOMPARE(caja(*w, enc::Estado), QString("Sin Cancelar"));
    }

    void cajasDelEncabezado_data() { lasDosFacturas(); }
    // What the program fills in the header (names, state, company, user,
    // payment type, totals) takes no Tab stop and no typing; a shown
    // invoice leaves only its notes to Tab.
    void cajasDelEncabezado()
    {
        QFETCH(bool, venta);
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        articulo(t, "Q", 10, 25);
        auto w = nuevaDe(venta);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        lineaEn(*w, "Q", "2");
        const QString parte = venta ? "cli" : "prov";
        // Matches the numbered header boxes and the name and phone boxes. Only the enabled ones in
        // tab order count as Tab stops.
        static const QRegularExpression cajas("^(txt[0-9]+|tNombre_\\w+|tTelefono_\\w+)$");
        auto encabezado = [&] {
            QStringList out;
            // Captures w by reference, so after the swap below it reads the viewed window.
            for (const QString& n : foco::ordenDeTab(w.get()))
                if (cajas.match(n).hasMatch() && w->findChild<QWidget*>(n)->isEnabled())
                    out << n;
            return out;
        };
        // The sale has one more header stop than the purchase, txt15.
        QCOMPARE(encabezado(), venta ? QStringList({"txt0", "txt1", "txt2", "txt12", "txt15", "txt10", "txt6", "txt7"})
                                     : QStringList({"txt0", "txt1", "txt2", "txt12", "txt10", "txt6", "txt7"}));
        QList<QLineEdit*> llenas{w->findChild<QLineEdit*>("tNombre_" + parte), w->findChild<QLineEdit*>("tTelefono_" + parte)};
        for (int i : {3, 4, 5, 8, 9, 11, 13, 14})
            llenas << qobject_cast<QLineEdit*>(w->txt[i]);
        // Typing a character and deleting it must leave each filled box as it was. A box that
        // takes typing would be left unchanged too, so this relies on the backspace undoing the 7
        // only where the box accepted it.
        for (QLineEdit* e : llenas) {
            QVERIFY(e);
            const QString antes = e->text();
            e->setFocus();
            QTest::keyClicks(e, "7");
            QTest::keyClick(e, Qt::Key_Backspace);
            QCOMPARE(e->text(), antes);
        }
        // The same line of 2 is 2 * 100 * 1.18 = 236 as a sale and 2 * 25 = 50 as a purchase.
        QCOMPARE(caja(*w, enc::Total), venta ? QString("236") : QString("50"));

        auto v = nuevaDe(venta);
        v->MostrarFactura("1");
        // The swap puts the viewed invoice where encabezado looks. Its only Tab stop left is the
        // notes box, txt10.
        w.swap(v);
        QCOMPARE(encabezado(), QStringList{"txt10"});
    }

    // A number stored meanwhile, the start of a run of stored numbers:
    // the purchase goes under the first free one after the run, the clerk
    // is told, and the counter follows it.
    void numeroTomado()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        articulo(t, "Q", 10, 25);
        auto w = nueva();
        QCOMPARE(caja(*w, enc::Numero), QString("1"));
        linea(*w, "Q", "1");
        escribir(*w, enc::Abono, "25");
        // Numbers 1 to 3 are taken and 5 is taken, so the first free number after the run that
        // starts at the proposed 1 is 4. Number 5 is never reached.
        for (int n : {1, 2, 3, 5})
            teststore::execRaw(t, QString("INSERT INTO Compras (codigo_fac, codigo_prov, Estado, codigo_emp, codigo_usu, total) "
                                          "VALUES (%1, '0', 'Cancelada', 1, '1', 5)")
                                      .arg(n));
        // Every box answers No, yet the apply stores the invoice. The closing message is the
        // notice of the new number.
        msgtest::install([](const msgtest::Call&) { return MsgResult::No; });
        QVERIFY(w->bAplicar_Click());
        QCOMPARE(msgtest::texts().last(), QString("Otra estación de trabajo tomó lo propuesto: la factura se guardó con el número 4."));
        QCOMPARE(caja(*w, enc::Numero), QString("4"));
        QCOMPARE(teststore::scalarRaw(t, "SELECT COUNT(*) FROM Detalles_FacCom WHERE codigo_fac = 4").toInt(), 1);
        // The counter follows the number actually used, 4, not the 5 already in the store.
        QCOMPARE(teststore::scalarRaw(t, "SELECT consecutivo_compra FROM empresas").toInt(), 4);
    }

    // A failure at each write of an apply leaves the store as it was, a
    // purchase's cost included; no box waits for the clerk while the unit
    // holds its locks; the buttons stay enabled and the next apply stores
    // one clean invoice.
    void falloEnCadaEscritura_data()
    {
        columnas<bool, int, int, int>("venta", "escrituras", "stockA1", "stockB2");
        // Header, two lines with their Kardex row and stock, the payment,
        // the two counters and the mark.
        QTest::newRow("venta") << true << 1 + 2 * 3 + 1 + 2 + 1 << 9 << 4;
        // Header; per line its row, the cost, the Kardex row and the stock;
        // the payment, the counter and the mark.
        QTest::newRow("compra") << false << 1 + 2 * 4 + 1 + 1 + 1 << 20 << 8;
    }
    void falloEnCadaEscritura()
    {
        QFETCH(bool, venta);
        QFETCH(int, escrituras);
        QFETCH(int, stockA1);
        QFETCH(int, stockB2);
        TESTSTORE_OPEN_FRESH(t);
        // Method 0 is the weighted average, which the purchase costs checked at the end depend on.
        firmar(0);
        std::unique_ptr<fFacturaBase> w;
        if (venta) {
            fac::articulo(t, "A1", 10, 100, 90, 80, 18, 60);
            fac::articulo(t, "B2", 5, 50, 45, 40, 18, 30);
            fac::rango(t, "Consumidor final", "B01", 1, 500, 0);
            auto v = fac::nueva<fVentas>(gModoFormulario);
            fac::elegirNcf(*v, 1);
            fac::linea(*v, "A1");
            fac::linea(*v, "B2");
            w = std::move(v);
        } else {
            articulo(t, "A1", 10, 15);
            articulo(t, "B2", 4, 30);
            auto c = nueva();
            linea(*c, "A1", "10", "20");
            linea(*c, "B2", "4", "40");
            w = std::move(c);
        }
        escribir(*w, enc::Abono, "50");
        // The sale row dumps the full fac::volcado, and the purchase row dumps the purchase tables
        // of the local volcado.
        const auto volcar = [&] { return venta ? fac::volcado(t) : volcado(t); };
        const QStringList antes = volcar();
        const QString error = venta ? kErrorAplicarVenta : kErrorAplicar;
        int cajasEnTransaccion = 0;
        // Any message box shown while a transaction is open would keep the store locked until the
        // clerk answered it. Each one shown is counted, and the count must stay 0.
        msgtest::install([&](const msgtest::Call&) {
            if (Conexion().transactionDepth() > 0)
                ++cajasEnTransaccion;
            return MsgResult::Yes;
        });
        fRecibirDinero::alMostrar = [&](fRecibirDinero& d) {
            if (Conexion().transactionDepth() > 0)
                ++cajasEnTransaccion;
            // The cash dialog is paid in full and closed, and it is counted in the same way if it
            // opens inside a transaction.
            d.tEfectivo->setText(d.tTotal->text());
            d.bCerrar->click();
        };
        {
            // "Aceptar" stops at the failure: no offer to close the window.
            FalloEnEscritura fallo(1);
            msgtest::clear();
            w->bAceptar_Click();
            QCOMPARE(msgtest::texts().last(), error);
            // After a failed Aceptar the window must stay open; no "Cerrar la ventana?" is asked.
            QVERIFY(!msgtest::texts().contains("Cerrar la ventana?"));
            QCOMPARE(volcar(), antes);
        }
        int hechas = 0;
        // Fails each write in turn, checks that the store matches the snapshot each time, and
        // counts in hechas the writes it reached. The last apply stores the invoice once.
        fac::AplicarFallandoCadaEscritura(*w, volcar, antes, error, hechas);
        QCOMPARE(cajasEnTransaccion, 0);
        QCOMPARE(hechas, escrituras);
        QCOMPARE(filas(t, venta ? "Ventas" : "Compras"), 1);
        QCOMPARE(filas(t, venta ? "Detalles_FacVen" : "Detalles_FacCom"), 2);
        QCOMPARE(filas(t, "Kardex"), 2);
        QCOMPARE(filas(t, venta ? "Fact_xCobrar" : "Fact_xPagar"), 1);
        QCOMPARE(stock(t, "A1"), stockA1);
        QCOMPARE(stock(t, "B2"), stockB2);
        if (venta) {
            // The sale took the first number of the B01 range, and that range's counter moved to 1
            // exactly once despite the failed attempts.
            QCOMPARE(teststore::scalarRaw(t, "SELECT ncf FROM Ventas").toString(), QString("B0100000001"));
            QCOMPARE(teststore::scalarRaw(t, "SELECT consecutivo FROM ncfs").toInt(), 1);
        } else {
            QCOMPARE(costo(t, "A1"), 18.0);
            QCOMPARE(costo(t, "B2"), 35.0);
        }
    }

    // "Nuevo" on one list closes the other invoice window; the new-invoice
    // items refuse while the other window is open, each with its text.
    void entreListas()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        RegistrarMenusCompras();
        // The counters 20 and 40 make each window's proposed number, 21 and 41, show which counter
        // it came from.
        teststore::execRaw(t, "UPDATE empresas SET consecutivo_compra = 20, consecutivo_venta = 40 WHERE codigo_emp = 1");
        articulo(t, "Q", 10, 25);
        // "Facturas" > "Compra" opens the purchase list.
        QVERIFY(Abrir("compra"));
        QVERIFY(VentanaAbierta<fAdmCompras>());
        auto& compras = Ventana<fAdmCompras>();
        auto& ventas = Ventana<fAdmVentas>();
        QCOMPARE(compras.objectName(), QString("fAdmCompras"));
        QCOMPARE(compras.windowTitle(), QString("Administrador de Facturas de Compra"));

        compras.Despachar("Nuevo");
        fCompras* c = VentanaAbierta<fCompras>();
        QVERIFY(c);
        QCOMPARE(caja(*c, enc::Numero), QString("21"));
        QCOMPARE(gModoCompras, 2);
        linea(*c, "Q", "1");
        QCOMPARE(c->lvwFactura->count(), 1);

        // The sales item refuses while the purchase is open.
        msgtest::clear();
        // The sale menu item warns with an exclamation box, and both windows are left as they
        // were.
        ventas.NuevaFactura();
        QCOMPARE(msgtest::texts(), QStringList{"cierre la ventana Factura de compra antes de continuar"});
        QCOMPARE(msgtest::calls()[0].style, MsgStyle::Exclamation);
        QVERIFY(!VentanaAbierta<fVentas>());
        QVERIFY(VentanaAbierta<fCompras>());

        // The sales "Nuevo" closes it without asking, the purchase is lost.
        msgtest::clear();
        // The sales "Nuevo" closes the purchase window and resets gModoCompras to 0, and the line
        // entered there is discarded.
        ventas.Despachar("Nuevo");
        QVERIFY(msgtest::calls().isEmpty());
        QVERIFY(!VentanaAbierta<fCompras>());
        QVERIFY(VentanaAbierta<fVentas>());
        QCOMPARE(BoxText(VentanaAbierta<fVentas>()->txt[0]), QString("41"));
        QCOMPARE(gModoFormulario, 2);
        QCOMPARE(gModoCompras, 0);

        // The purchase item refuses while the sale is open, with a plain box.
        msgtest::clear();
        // The purchase item's warning is a plain box, unlike the sale's.
        compras.NuevaFactura();
        QCOMPARE(msgtest::texts(), QStringList{"cierre la ventana Factura de ventas antes de continuar"});
        QCOMPARE(msgtest::calls()[0].style, MsgStyle::Plain);
        QVERIFY(!VentanaAbierta<fCompras>());

        // The purchase "Nuevo" closes the sale in the same way and resets the sale mode to 0.
        compras.Despachar("Nuevo");
        QVERIFY(!VentanaAbierta<fVentas>());
        QVERIFY(VentanaAbierta<fCompras>());
        QCOMPARE(gModoFormulario, 0);
        QCOMPARE(gModoCompras, 2);
    }

    // The line state is the window's: closing a viewed sale leaves the line
    // being entered in the purchase as it was.
    void lineaDeCadaVentana()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        articulo(t, "Q", 10, 25);
        auto w = nueva();
        w->bAdicionarArticulo->click();
        w->txtDetalle[1]->setEditText("Q");
        // gModoDetalle reflects the detail line mode of the window, 2 while a line is being
        // entered.
        QCOMPARE(gModoDetalle, 2);
        {
            auto venta = std::make_unique<fVentas>();
            // Viewing and closing a sale runs that window's own detail handling. The purchase's
            // line state must not change.
            venta->MostrarFactura("1");
            venta->close();
        }
        QCOMPARE(gModoDetalle, 2);
        QCOMPARE(w->detalle().modo(), 2);
        w->bActualizarArticulo->click();
        QCOMPARE(w->lvwFactura->count(), 1);
        // Actualizar stores the line and moves the mode to 3. Destroying the window resets both
        // the detail mode and the purchase mode to 0.
        QCOMPARE(gModoDetalle, 3);
        w.reset();
        QCOMPARE(gModoDetalle, 0);
        QCOMPARE(gModoCompras, 0);
    }

    // Purchase lines and the purchase total reach the pole display as a
    // sale's do, byte for byte.
    void display()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        // The description is longer than the display line, so the line shown is cut short after
        // the amount.
        teststore::execRaw(t, "INSERT INTO ARTICULOS (codigo_art, descripcion_art, precio_compra, impuesto, precio_venta1, precio_venta2, "
                              "precio_venta3, cantidad, stock_minimo, stock_maximo, tipo_art, imagen_art) VALUES ('CG', "
                              "'CEMENTO GRIS PORTLAND TIPO I SACO DE 42.5 KG', 118, 18, 1, 1, 1, 0, 0, 1000, 'FISICO', '')");
        // Pantalla captures the bytes sent to the display, and leer returns what arrived since the
        // last read.
        Pantalla pantalla(QStringLiteral("8"));
        const QByteArray limpio = "\x0c" + QByteArray(40, ' ') + "\r\n\x0c";
        auto w = nueva();
        linea(*w, "CG", "10");
        const QByteArray lineaVista = pantalla.leer();
        escribir(*w, enc::Abono, "1180");
        QVERIFY(w->bAplicar_Click());
        const QByteArray totalVisto = pantalla.leer();
        // 10 units at 118 with a purchase rate of 0 make 1,180.00, shown before the cut
        // description.
        QCOMPARE(lineaVista, limpio + "$ 1,180.00 CEMENTO GRIS PORTLAND TIPO I S\r\n");
        QCOMPARE(totalVisto, limpio + "TOTAL $ 1,180.00\r\n");
    }

    // The search dialogs hand a code to the purchase only while it is a new
    // one not yet applied.
    void entregaDeBusqueda()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        teststore::execRaw(t, "INSERT INTO PROVEEDORES (codigo_prov, nombre_prov, telefono_prov) VALUES ('P1', 'FERRETERIA', '555')");
        articulo(t, "Q", 10, 25);
        auto w = nueva();
        // Only the open new purchase accepts deliveries; no sale is being entered.
        QVERIFY(FacturaEnCaptura(FacturaDestino::Compra));
        QVERIFY(!FacturaEnCaptura(FacturaDestino::Venta));
        // Delivering a supplier fills the code, and the looked-up name and phone.
        QVERIFY(EntregarTercero(FacturaDestino::Compra, "P1"));
        QCOMPARE(caja(*w, enc::Tercero), QString("P1"));
        QCOMPARE(w->tNombre_prov->text(), QString("FERRETERIA"));
        QCOMPARE(w->tTelefono_prov->text(), QString("555"));
        w->bAdicionarArticulo->click();
        // The article code is accepted while a line is open for adding, and fills its description.
        QVERIFY(EntregarArticulo(FacturaDestino::Compra, "Q"));
        QCOMPARE(w->tDescripcion_art->text(), QString("ARTICULO Q"));
        w->bActualizarArticulo->click();
        escribir(*w, enc::Abono, "25");
        QVERIFY(w->bAplicar_Click());
        // Once applied, the purchase refuses deliveries and keeps its supplier.
        QVERIFY(!EntregarTercero(FacturaDestino::Compra, "0"));
        QCOMPARE(caja(*w, enc::Tercero), QString("P1"));
        // Opening a viewing window registers it in place of w. It is not a new invoice, so it
        // refuses deliveries, and so does w after the viewing window is gone.
        auto v = std::make_unique<fCompras>();  // the last registration stands
        v->MostrarFactura("1");
        QVERIFY(!FacturaEnCaptura(FacturaDestino::Compra));
        v.reset();
        QVERIFY(!FacturaEnCaptura(FacturaDestino::Compra));
    }

    // The list: only the company's purchases; deleting one that is not
    // annulled is refused; an annulled one goes on Yes.
    void listaYEliminar()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        teststore::execRaw(t, "INSERT INTO PROVEEDORES (codigo_prov, nombre_prov, telefono_prov) VALUES ('P1', 'FERRETERIA', '555')");
        teststore::execRaw(t, "INSERT INTO empresas (codigo_emp, nombre_emp, costeo_inventario, consecutivo_compra, consecutivo_venta) "
                              "VALUES (2, 'SUCURSAL', 'PromedioPonderado', 0, 0)");
        // Company 2's invoice 1 must not show. Invoices 2 and 3 share a date, so 3 comes first, as
        // the higher number.
        const char* filasCompras[] = {
            "(1, 'P1', '2026-12-01', 'Cancelada', 1, 100)",
            "(2, 'P1', '2026-12-05', 'Sin Cancelar', 1, 200)",
            "(3, '0', '2026-12-05', 'Anulada', 1, 300)",
            "(1, 'P1', '2026-12-09', 'Cancelada', 2, 999)",
        };
        for (const char* f : filasCompras)
            teststore::execRaw(t, QString("INSERT INTO Compras (codigo_fac, codigo_prov, fecha, Estado, codigo_emp, total) VALUES ") + f);
        teststore::execRaw(t, "INSERT INTO Fact_xPagar (codigo_fac, num_abono, valor_abono, fecha_abono, codigo_emp) "
                              "VALUES (2, 1, 0, '2026-12-05', 1)");
        auto& l = Ventana<fAdmCompras>();
        l.cargarListView();
        QCOMPARE(l.lvw->count(), 3);
        QCOMPARE(l.lvw->text(1), QString("3"));
        QCOMPARE(l.lvw->text(2), QString("2"));
        QCOMPARE(l.lvw->text(3), QString("1"));
        QCOMPARE(l.lvw->subItem(2, 2), QString("FERRETERIA"));
        QCOMPARE(l.lvw->subItem(2, 3), QString("P1"));

        // Rows 2 and 3 hold invoices 2 and 1, which are not annulled. Each is refused with the
        // list's title, and nothing changes.
        for (int fila : {2, 3}) {
            l.lvw->select(fila);
            msgtest::clear();
            const QStringList antes = volcado(t);
            l.Despachar("Eliminar");
            QCOMPARE(msgtest::texts(), QStringList{"Primero debe Anular la factura para proceder a su eliminación"});
            QCOMPARE(msgtest::calls()[0].title, QString("Administrador de Facturas de Compra"));
            QCOMPARE(volcado(t), antes);
        }

        // Deleted meanwhile elsewhere: nothing asked, nothing deleted.
        l.lvw->select(1);
        // Renumbering invoice 3 makes the selected row point at an invoice that no longer exists.
        // The deletion then neither asks nor deletes, and the number is put back afterwards.
        teststore::execRaw(t, "UPDATE Compras SET codigo_fac = 33 WHERE codigo_fac = 3");
        msgtest::clear();
        const QStringList antes = volcado(t);
        l.Despachar("Eliminar");
        QVERIFY(msgtest::calls().isEmpty());
        QCOMPARE(volcado(t), antes);
        teststore::execRaw(t, "UPDATE Compras SET codigo_fac = 3 WHERE codigo_fac = 33");

        l.cargarListView();
        l.lvw->select(1);
        msgtest::clear();
        // With the default answers the annulled invoice 3 goes, and the list drops to two rows.
        l.Despachar("Eliminar");
        QCOMPARE(msgtest::texts(), QStringList{"Se procederá a eliminar la Factura 3. Está seguro?"});
        QCOMPARE(teststore::scalarRaw(t, "SELECT COUNT(*) FROM Compras WHERE codigo_emp = 1").toInt(), 2);
        QCOMPARE(teststore::scalarRaw(t, "SELECT COUNT(*) FROM Compras WHERE codigo_fac = 3").toInt(), 0);
        QCOMPARE(l.lvw->count(), 2);

        // Viewing from the list, and its "Salir".
        l.lvw->select(1);
        // Row 1 is now invoice 2. "Propiedades" opens it in view mode, which sets gModoCompras to
        // 3.
        l.Despachar("Propiedades");
        fCompras* v = VentanaAbierta<fCompras>();
        QVERIFY(v);
        QCOMPARE(caja(*v, enc::Numero), QString("2"));
        QCOMPARE(v->tNombre_prov->text(), QString("FERRETERIA"));
        QCOMPARE(gModoCompras, 3);
    }

    // Two processes, 50 purchases each of one article, weighted average.
    void concurrencia()
    {
        TESTSTORE_OPEN_FRESH(t);
        articulo(t, "W", 100, 10);
        // A second user, for the second child process, which signs as user 2.
        teststore::execRaw(t, "INSERT INTO usuarios (codigo_emp, codigo_usu, nombre_usu, password_usu, nivel_usu) "
                              "VALUES (1, '2', 'SEGUNDO', '1', 'Asistente')");
        const int veces = 50;
        // Starts two children with the "--compras" flag, each given its index and the purchase
        // count, and waits for them with the limit given.
        procesos::CorrerHijos(
            this, 2, "--compras", t, [veces](int i) { return QStringList{QString::number(i), QString::number(veces)}; }, 500000);
        // If a child failed, the store is not checked further.
        if (QTest::currentTestFailed())
            return;
        int recibido = 0;
        for (int p = 0; p < 2; ++p)
            for (int i = 0; i < veces; ++i)
                recibido += cantidadDe(p, i);
        QCOMPARE(filas(t, "Compras"), 2 * veces);
        QCOMPARE(teststore::scalarRaw(t, "SELECT COUNT(DISTINCT codigo_fac) FROM Compras").toInt(), 2 * veces);
        QCOMPARE(filas(t, "Detalles_FacCom"), 2 * veces);
        QCOMPARE(stock(t, "W"), 100 + recibido);
        // The two really ran at once: their invoices alternate in number order.
        int cambios = 0;
        QString anterior;
        for (const QVariantList& r : teststore::queryRaw(t, "SELECT codigo_usu FROM Compras ORDER BY codigo_fac")) {
            if (!anterior.isEmpty() && r[0].toString() != anterior)
                ++cambios;
            anterior = r[0].toString();
        }
        qInfo("alternancias: %d", cambios);
        QVERIFY(cambios > 1);

        // Every movement enters stock, so the stored order is the order of
        // the balances; replaying it must give the stored cost.
        const auto k = teststore::rowsRaw(t, "SELECT unidades_entrantes, saldo, precio_compra FROM Kardex WHERE codigo_art = 'W' "
                                             "ORDER BY saldo");
        QCOMPARE(k.size(), 2 * veces);
        qint64 existencia = 100;
        double c = 10;
        for (const teststore::Row& r : k) {
            const int q = r["unidades_entrantes"].toInt();
            // Each step repeats the weighted average with half-even rounding. For example, 100
            // units at 10 plus 3 units at 27 gives 1081 / 103 = 10.495..., stored as 10.5 if
            // rounding keeps two decimals. The final value must equal the stored cost.
            c = RoundHalfEven((double(existencia) * c + double(q) * r["precio_compra"].toDouble()) / double(existencia + q));
            existencia += q;
            QCOMPARE(r["saldo"].toLongLong(), existencia);
        }
        QCOMPARE(costo(t, "W"), c);
    }
};

// Besides running the test class, pairs the "--compras" flag used in concurrencia with Compras as
// the child's entry point.
PROCESOS_MAIN(TstCompras, "--compras", Compras)

#include "tst_compras.moc"
