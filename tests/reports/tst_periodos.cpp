/*
 * Tests the sales, purchases and tax period reports. Invoices are stored directly, or applied
 * through the invoicing code. Each report window is given a period and a state, then run. The test
 * compares the file it writes, the statement it kept (gSQL or Text1) and the page text with
 * expected values. The anonymous-namespace helpers build the invoices (cab, periodo,
 * aplicarPagada), drive a window (elegir), build the expected sales or purchases file (informe)
 * and read the page text back into rows and cents (filasEntre, centavosDe). Each test starts in
 * its own folder through empezar and ends through terminar.
 */
#include "Dinero.h"
#include "../invoicing/Facturacion.h"
#include "BusyCursor.h"
#include "MonthView.h"
#include "Reportes.h"
#include "frmContenedor.h"
#include "frmRepCompras.h"
#include "frmRepImpuestos.h"
#include "frmRepVentas.h"
#include "mMenusReportes.h"
#include "StoreSetup.h"
#include "fAdmCompras.h"
#include "fAdmVentas.h"
#include "mVentanas.h"
#include "textfmt.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace rep;

namespace {

// A second company with a user, so that its invoices can be stored.
void otraEmpresa(const teststore::Target& t)
{
    teststore::execRaw(t, "INSERT INTO empresas (codigo_emp, nombre_emp, costeo_inventario) VALUES (2, 'OTRA', 'PromedioPonderado')");
    teststore::execRaw(t, "INSERT INTO usuarios (codigo_emp, codigo_usu, nombre_usu, password_usu, nivel_usu) "
                          "VALUES (2, '1', 'OTRO', '1', 'Administrador')");
}

// Tax is total minus net, and the invoice is paid in full, so abono equals total and saldo stays
// 0. For example, cab(3, …, 1200.5, 1392.58) gives impuesto 192.08 and abono 1392.58.
Cabecera cab(int numero, const QString& fecha, const QString& estado, double neto, double total, int empresa = 1)
{
    Cabecera c;
    c.numero = numero;
    c.fecha = fecha;
    c.estado = estado;
    c.neto = neto;
    c.impuesto = total - neto;
    c.abono = total;
    c.total = total;
    c.empresa = empresa;
    return c;
}

// September 2010, state "Cancelada": invoices 3 and 4 inside, on the last
// day included; 5 the day after, 6 of another company, 7 in another state.
void periodo(const teststore::Target& t, bool venta)
{
    otraEmpresa(t);
    // A purchase needs a supplier, so its invoices take tercero "P"; a sale keeps the default "0".
    if (!venta)
        teststore::execRaw(t, "INSERT INTO PROVEEDORES (codigo_prov, nombre_prov) VALUES ('P', 'P')");
    auto g = [&](Cabecera c) {
        if (!venta)
            c.tercero = "P";
        guardarFactura(t, venta, c);
    };
    g(cab(3, "2010-09-02", "Cancelada", 1200.5, 1392.58));
    g(cab(4, "2010-09-30", "Cancelada", 0, 0));
    g(cab(5, "2010-10-01", "Cancelada", 10, 10));
    g(cab(6, "2010-09-15", "Cancelada", 20, 20, 2));
    g(cab(7, "2010-09-15", "Anulada", 30, 30));
}

// setText writes even into the read-only date boxes. As the tests show, state index 0 is "SIN
// CANCELAR" and 2 is "CANCELADA". Command1 runs the report.
template <class W>
void elegir(W& w, const QString& desde, const QString& hasta, int estado)
{
    w.fecha1->setText(desde);
    w.fecha2->setText(hasta);
    w.ComboEstado->setCurrentIndex(estado);
    w.Command1->click();
}

// Builds the exact file for rows 3 and 4 of periodo. Only the title and the text between the
// period and the state differ: the purchases one has one more space. c closes one money cell and
// opens the next with "$". Rows alternate, grey first.
QString informe(const QString& titulo, const QString& etiqueta)
{
    const QString c = "</FONT></P></td><td><P align=right><FONT face='Arial'>$";
    QStringList p;
    p << kHead + "<BODY><FONT face='Arial'><h2>FERRETERIA LA LLAVE</h2><table><tr><td><h3> " + titulo + " (02/09/2010 - 30/09/2010"
             + etiqueta + "CANCELADA<br><br>"
      << "    <TABLE align=left border=0 cellPadding=1 cellSpacing=1 style='WIDTH: 650px' width='90%'>"
      << " <tr><td><strong>No. Factura</strong></td><td><P align=right><FONT face='Arial'><strong>Valor Neto</strong></FONT></P></td>"
         "<td><P align=right><FONT face='Arial'><strong>Impuesto</strong></FONT></P></td><td><P align=right><FONT face='Arial'>"
         "<strong>Descuento</strong></FONT></P></td><td><P align=right><FONT face='Arial'><strong>Abono</strong></FONT></P></td>"
         "<td><P align=right><FONT face='Arial'><strong>Saldo</strong></FONT></P></td><td><P align=right><FONT face='Arial'>"
         "<strong>Total</strong></FONT></P></td></tr>"
      << " <tr bgcolor=BBBBBB><td>3</td><td><P align=right><FONT face='Arial'>$1,200.50" + c + "192.08" + c + "0.00" + c + "1,392.58" + c
             + "0.00" + c + "1,392.58</FONT></P></td></tr>"
      << " <tr bgcolor=white><td>4</td><td><P align=right><FONT face='Arial'>$0.00" + c + "0.00" + c + "0.00" + c + "0.00" + c + "0.00"
             + c + "0.00</FONT></P></td></tr>"
      << "</TABLE><br><Br></td></tr>"
      << "<tr><td><br><Br><h3>TOTALES</h3><table><tr><td><strong>Valores Netos:</strong></td><td><P align=right><FONT face='Arial'>$1,200.50</FONT></P></td></tr>"
      << "<tr><td><strong>Impuestos:</strong></td><td><P align=right><FONT face='Arial'>$192.08</FONT></P></td></tr>"
      << "<tr><td><strong>Descuentos:</strong></td><td><P align=right><FONT face='Arial'>$0.00</FONT></P></td></tr>"
      << "<tr><td><strong>Abonos:</strong></td><td><P align=right><FONT face='Arial'>$1,392.58</FONT></P></td></tr>"
      << "<tr><td><strong>Saldos:</strong></td><td><P align=right><FONT face='Arial'>$0.00</FONT></P></td></tr>"
      << "<tr><td><strong>Totales:</strong></td><td><P align=right><FONT face='Arial'>$1,392.58</FONT></P></td></tr></tr></table></td></tr></table>"
      << "</FONT><br><FONT face='Arial' size='1'>Tarvik 1.0 <br> </FONT></BODY></HTML>";
    // The pieces are joined with nothing between them: the file has no line breaks here.
    return p.join(QString());
}

// The money of a report's cell, "$-1,694.00", in cents.
qint64 centavosDe(QString texto)
{
    // "$-1,694.00" becomes "-1694.00", then -169400. qRound64 keeps a product such as 0.29 * 100 =
    // 28.999… from losing a cent.
    texto.remove(QLatin1Char('$')).remove(QLatin1Char(','));
    return qRound64(texto.toDouble() * 100);
}

// The lines of the page after the line "desde", up to the next one that
// starts with "hasta" (included), each split at its tabs.
QList<QStringList> filasEntre(const QString& pagina, const QString& desde, const QString& hasta)
{
    QList<QStringList> filas;
    const QStringList lineas = pagina.split(QLatin1Char('\n'));
    // When desde is missing, indexOf gives -1 and i starts at 0, so the loop never runs and the
    // list is empty. When hasta never starts a line, the rows run to the end of the page.
    for (qsizetype i = lineas.indexOf(desde) + 1; i > 0 && i < lineas.size(); ++i) {
        filas << lineas[i].split(QLatin1Char('\t'));
        // The row that starts with hasta is kept, so the last element is the total row.
        if (lineas[i].startsWith(hasta))
            break;
    }
    return filas;
}

// An invoice applied as its window applies it, paid in full on 2 September
// 2010: lineas in list order, "2x12.5@18" being 2 units at 12.5 with rate
// 18, each of its own article (A, B, ...).
void aplicarPagada(bool venta, int numero, const QString& lineas)
{
    QVector<LineaFactura> ls;
    for (const QString& l : lineas.split(QLatin1Char(' '))) {
        // "2x12.5@18" splits into "2", "12.5" and "18"; the article is A, B, … by position in the
        // list.
        const QStringList p = l.split(QRegularExpression("[x@]"));
        ls << fac::linea(QString(QChar(char16_t(u'A' + ls.size()))), p[0], p[1], p[2]);
    }
    const TotalesFactura t = CalcularTotales(ls);
    // The total is worked out from the net and tax the way the invoice window works it out, with
    // the two further arguments "0".
    const QString total = NumText(CalcularAplicar(NumText(t.neto), NumText(t.impuesto), "0", "0").total);
    const Factura f = fac::aplicable(QString::number(numero), "0", ls, total, QString(), QDate(2010, 9, 2));
    const ResultadoAplicar r = venta ? AplicarVenta(f, 0, 0, false) : AplicarCompra(f, 0);
    // A failed QCOMPARE here returns only from this helper; the caller checks currentTestFailed
    // afterwards.
    QCOMPARE(int(r.estado), int(ResultadoAplicar::Estado::Guardada));
}

}  // namespace

class TstPeriodos : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void init() { empezar(dir); }
    void cleanup()
    {
        // The hook set by apertura is cleared, so it cannot fire when a window opens in a later
        // test.
        fReporteBase::alMostrar = nullptr;
        terminar();
    }

    // The period with both ends included, the company and the state filter
    // (the list's capitals find the stored text), rows grey then white, the
    // six totals; the statement as the local file takes it.
    void ventas()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        periodo(t, true);
        frmRepVentas& w = Ventana<frmRepVentas>();
        // The dates are typed as day/month/year; the statement at the next line carries them as
        // month/day/year between # marks, with the state in capitals.
        elegir(w, "02/09/2010", "30/09/2010", 2);
        QCOMPARE(gSQL, QString("select * from ventas where fecha between #09/02/2010# and #09/30/2010# and codigo_emp = 1 and estado = 'CANCELADA'"));
        QCOMPARE(msgtest::texts(), QStringList());
        QCOMPARE(texto("ReporteVentas.htm"), informe("REPORTE DE VENTAS", ") </h3> <STRONG>Estado: </STRONG>"));
        // The view shows the file the run has just written.
        QCOMPARE(w.web->LocationURL(), ruta("ReporteVentas.htm"));
        // The page shows the rows the file holds, as they read on it.
        QCOMPARE(w.web->PageText(), QString("FERRETERIA LA LLAVE\n"
                                            "REPORTE DE VENTAS (02/09/2010 - 30/09/2010)\n"
                                            "Estado: CANCELADA\n"
                                            "No. Factura\tValor Neto\tImpuesto\tDescuento\tAbono\tSaldo\tTotal\n"
                                            "3\t$1,200.50\t$192.08\t$0.00\t$1,392.58\t$0.00\t$1,392.58\n"
                                            "4\t$0.00\t$0.00\t$0.00\t$0.00\t$0.00\t$0.00\n"
                                            "TOTALES\n"
                                            "Valores Netos:\t$1,200.50\n"
                                            "Impuestos:\t$192.08\n"
                                            "Descuentos:\t$0.00\n"
                                            "Abonos:\t$1,392.58\n"
                                            "Saldos:\t$0.00\n"
                                            "Totales:\t$1,392.58\n"
                                            "Tarvik 1.0"));
        // The picture is saved only when TARVIK_FOTOS names a folder.
        foto(w, "reporte-ventas");
    }

    void compras()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        periodo(t, false);
        frmRepCompras& w = Ventana<frmRepCompras>();
        elegir(w, "02/09/2010", "30/09/2010", 2);
        QCOMPARE(gSQL, QString("select * from compras where fecha between #09/02/2010# and #09/30/2010# and codigo_emp = 1 and estado = 'CANCELADA'"));
        // The purchases file has two spaces before "<STRONG>Estado".
        QCOMPARE(texto("ReporteCompras.htm"), informe("REPORTE DE COMPRAS", ") </h3>  <STRONG>Estado: </STRONG>"));
        // A purchases run writes only its own file.
        QVERIFY(!existe("ReporteVentas.htm"));
        QCOMPARE(w.windowTitle(), QString("Reporte de Compras"));
    }

    // Three rows: grey, white, grey. Amounts are shown to the cent with
    // halves away from zero and the totals are the sums of what is shown.
    void coloresYCentavos()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        // Each invoice has net 0.125 and total 0.1, so its tax is -0.025.
        for (int n : {1, 2, 3})
            guardarFactura(t, true, cab(n, "2010-09-02", "Sin Cancelar", 0.125, 0.1));
        frmRepVentas& w = Ventana<frmRepVentas>();
        elegir(w, "02/09/2010", "02/09/2010", 0);
        const QString f = texto("ReporteVentas.htm");
        QCOMPARE(f.count("<tr bgcolor=BBBBBB>"), 2);
        QCOMPARE(f.count("<tr bgcolor=white>"), 1);
        QVERIFY(f.indexOf("bgcolor=white") > f.indexOf("bgcolor=BBBBBB"));
        QVERIFY(f.lastIndexOf("bgcolor=BBBBBB") > f.indexOf("bgcolor=white"));
        // Each net shows as 0.13. The total is 0.39, the sum of what is shown, not 0.375 rounded
        // to 0.38.
        QCOMPARE(f.count("<FONT face='Arial'>$0.13</FONT>"), 3);
        QVERIFY(f.contains("Valores Netos:</strong></td><td><P align=right><FONT face='Arial'>$0.39<"));
        // In the same way, the three taxes add up to -0.09 rather than -0.075 rounded to -0.08.
        QCOMPARE(f.count("<FONT face='Arial'>$-0.03</FONT>"), 3);  // 0.1 - 0.125 each
        QVERIFY(f.contains("Impuestos:</strong></td><td><P align=right><FONT face='Arial'>$-0.09<"));
        QVERIFY(f.contains("Totales:</strong></td><td><P align=right><FONT face='Arial'>$0.30<"));
        QVERIFY(f.contains("Estado: </STRONG>SIN CANCELAR<br><br>"));
    }

    // Opening runs today's report in "SIN CANCELAR" at once; picking a date
    // changes only its box; reopening starts from today again.
    void apertura()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        const QString hoy = QDate::currentDate().toString("yyyy-MM-dd");
        guardarFactura(t, true, cab(11, hoy, "Sin Cancelar", 5, 5));
        guardarFactura(t, true, cab(12, hoy, "Cancelada", 5, 5));
        RegistrarMenusReportes();
        QString visto;
        // The hook runs while the window is shown, before Abrir returns. The opening run has
        // already written the file, and only invoice 11, in "SIN CANCELAR", is in it.
        fReporteBase::alMostrar = [&](fReporteBase& b) {
            auto& w = static_cast<frmRepVentas&>(b);
            QCOMPARE(w.fecha1->text(), FormatDate(QDate::currentDate()));
            QCOMPARE(w.fecha2->text(), FormatDate(QDate::currentDate()));
            QVERIFY(w.fecha1->isReadOnly() && w.fecha2->isReadOnly());
            QCOMPARE(w.ComboEstado->currentText(), QString("SIN CANCELAR"));
            QCOMPARE(w.ComboEstado->count(), 3);
            visto = texto("ReporteVentas.htm");
            QVERIFY(!w.Calendario->isVisible());
            // Command2, the "..." button, shows the calendar for the first date.
            w.Command2->click();
            QVERIFY(w.Calendario->isVisible());
            QCOMPARE(w.Calendario->value(), QDate::currentDate());
            w.Calendario->setValue(QDate(2010, 9, 2));
            // setValue alone does not pick a date; dateClick is emitted as a click on the day
            // would.
            emit w.Calendario->dateClick(QDate(2010, 9, 2));
            QCOMPARE(w.fecha1->text(), QString("02/09/2010"));
            QVERIFY(!w.Calendario->isVisible());
            QCOMPARE(texto("ReporteVentas.htm"), visto);  // not run again
            // The state is changed and the window closed with Escape; the second opening below
            // must start again at index 0.
            w.ComboEstado->setCurrentIndex(1);
            QTest::keyClick(&w, Qt::Key_Escape);
        };
        QVERIFY(Abrir("rep_ventas"));
        QVERIFY(visto.contains("<td>11</td>"));
        QVERIFY(!visto.contains("<td>12</td>"));
        QVERIFY(visto.contains(FormatDate(QDate::currentDate()) + " - " + FormatDate(QDate::currentDate())));
        QVERIFY(!VentanaAbierta<frmRepVentas>());
        fReporteBase::alMostrar = [&](fReporteBase& b) {
            auto& w = static_cast<frmRepVentas&>(b);
            QCOMPARE(w.fecha1->text(), FormatDate(QDate::currentDate()));
            QCOMPARE(w.ComboEstado->currentIndex(), 0);
            w.bCerrar->click();
        };
        QVERIFY(Abrir("rep_ventas"));
        QStringList titulos;
        // The same hook, for the two other menu entries, only records each window's title and
        // closes it.
        fReporteBase::alMostrar = [&](fReporteBase& b) {
            titulos << b.windowTitle();
            b.bCerrar->click();
        };
        QVERIFY(Abrir("rep_compras"));
        QVERIFY(Abrir("rep_itbis"));
        QCOMPARE(titulos, QStringList({"Reporte de Compras", "Reporte de Impuestos"}));
    }

    // Only the calendars write the period: the date boxes look like the
    // boxes the program fills (the window's face, not white), take no
    // typing and no Tab stop, so Tab goes from a "..." to the next control.
    void fechasBloqueadas()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        // Each window is owned by a unique_ptr, so it is deleted even when a QVERIFY returns
        // early.
        for (auto* w : std::initializer_list<frmRepBase*>{new frmRepVentas, new frmRepCompras, new frmRepImpuestos}) {
            std::unique_ptr<frmRepBase> dueno(w);
            w->show();
            for (QLineEdit* fecha : {w->fecha1, w->fecha2}) {
                QVERIFY(fecha->isReadOnly());
                QVERIFY(!(fecha->focusPolicy() & Qt::TabFocus));
                QCOMPARE(fecha->palette().color(QPalette::Base), w->palette().color(QPalette::Window));
                const QString antes = fecha->text();
                // Typing into a read-only box changes nothing.
                QTest::keyClicks(fecha, "01/2010");
                QCOMPARE(fecha->text(), antes);
            }
            QStringList tab;
            QWidget* f = w->Command2;
            // The walk goes along the focus chain from Command2, skipping widgets that take no Tab
            // focus or are hidden. The date box between Command2 and Command3 is never reached.
            for (int i = 0; i < 3; ++i, f = f->nextInFocusChain()) {
                while (!(f->focusPolicy() & Qt::TabFocus) || !f->isVisible())
                    f = f->nextInFocusChain();
                tab << f->objectName();
            }
            QCOMPARE(tab, QStringList({"Command2", "Command3", "ComboEstado"}));
        }
    }

    // A statement the store refuses, a Null amount and a date that is not
    // one: a message, and the page shown before stays. The run is marked
    // busy, yet its message shows without the wait cursor, and none is left.
    void fallos()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        Cabecera c = cab(1, "2010-09-02", "Cancelada", 1, 1);
        guardarFactura(t, true, c);
        // A NULL discount makes reading the row fail with error 94.
        teststore::execRaw(t, "UPDATE Ventas SET descuento = NULL WHERE codigo_fac = 1");
        frmRepVentas& w = Ventana<frmRepVentas>();
        const QString pagina = w.web->PageText();
        // The window's opening run has already written today's file, and both are kept to compare
        // after the failure.
        const QByteArray hoy = bytes("ReporteVentas.htm");
        QVERIFY(!hoy.isEmpty());

        QStringList cursor;
        msgtest::install([&](const msgtest::Call&) {
            // This records the busy depth and the override cursor at the moment the box shows: the
            // run is still marked busy (depth 1), yet no wait cursor is shown.
            cursor << QString("%1 %2").arg(BusyCursor::depth()).arg(QApplication::overrideCursor() ? "con cursor" : "sin cursor");
            return MsgResult::Ok;
        });
        elegir(w, "02/09/2010", "02/09/2010", 2);
        QCOMPARE(msgtest::texts(), QStringList({QString::fromUtf8("Error inesperado N° 94. Uso no válido de Null")}));
        QCOMPARE(cursor, QStringList{"1 sin cursor"});
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(w.web->PageText(), pagina);
        QCOMPARE(bytes("ReporteVentas.htm"), hoy);  // the failed run left no file cut short
        // "Guardar como" saves the page shown.
        const QString copia = dir.filePath("copia.htm");
        // The Save As dialog is answered with copia. The saved copy has the bytes of the page
        // shown, not the bytes of the failed run.
        webtest::install([&](const webtest::Call&) { return copia; });
        w.bGuardar->click();
        QFile guardada(copia);
        QVERIFY(guardada.open(QIODevice::ReadOnly));
        QCOMPARE(guardada.readAll(), hoy);

        // A good run for January 2010 gives the file that the bad dates must leave untouched.
        Ventana<frmRepVentas>().InicializarReporte(QDate(2010, 1, 1), QDate(2010, 1, 2));  // a good run
        const QByteArray bueno = bytes("ReporteVentas.htm");
        // An impossible date, an empty box and a word each give one exclamation box.
        for (const QString& mala : {QString("31/02/2010"), QString(""), QString("hoy")}) {
            msgtest::clear();
            elegir(w, mala, "02/09/2010", 2);
            QCOMPARE(msgtest::calls().size(), 1);
            QCOMPARE(msgtest::calls()[0].style, MsgStyle::Exclamation);
            QCOMPARE(bytes("ReporteVentas.htm"), bueno);
        }
        msgtest::clear();
        // An empty company code also stops the run with one message and leaves the file as it was.
        gCodigoEmp = "";
        elegir(w, "02/09/2010", "02/09/2010", 2);
        QCOMPARE(msgtest::calls().size(), 1);
        QCOMPARE(bytes("ReporteVentas.htm"), bueno);
    }

    // Sales lines then purchase lines, each with what it added to its
    // invoice's tax (quantity times unit value at the line's rate, the
    // running sum rounded to whole units), the two totals and the
    // difference; Text1 keeps the last statement run.
    void impuestos()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        teststore::execRaw(t, "INSERT INTO PROVEEDORES (codigo_prov, nombre_prov) VALUES ('P', 'P')");
        // Row amounts: 10×100 at 18% is 180. Then 3×33.33 at 16% is 15.9984; the running sum
        // 195.9984 rounds to 196, so that row shows 196−180 = 16. LIBRO adds 0. Invoice 4 is
        // "Anulada" and does not appear.
        guardarFactura(t, true, cab(3, "2010-09-02", "Cancelada", 1, 1), {{"A", "CABLE & ENCHUFE", 10, 100, 18, 1000}, {"A", "CABLE", 3, 33.33, 16, 99.99}, {"B", "LIBRO", 2, 250, 0, 500}});
        guardarFactura(t, true, cab(4, "2010-09-03", "Anulada", 1, 1), {{"A", "CABLE", 1, 1, 16, 1}});
        Cabecera c = cab(9, "2010-09-05", "Cancelada", 1, 1);
        c.tercero = "P";
        // 7×1500.25 = 10501.75 at 18% is 1890.315, which rounds to 1890. The difference is 196 −
        // 1890 = −1694.
        guardarFactura(t, false, c, {{"A", "CABLE", 7, 1500.25, 18, 10501.75}});
        frmRepImpuestos& w = Ventana<frmRepImpuestos>();
        elegir(w, "01/09/2010", "30/09/2010", 2);
        const QString compras = "SELECT compras.codigo_fac, compras.fecha, compras.Estado, detalles_faccom.descripcion_art, detalles_faccom.impuesto, "
                                "detalles_faccom.cantidad, detalles_faccom.valor_unitario FROM compras  INNER JOIN detalles_faccom ON (compras.codigo_emp = detalles_faccom.codigo_emp) AND "
                                "(compras.codigo_fac = detalles_faccom.codigo_fac) where compras.fecha between #09/01/2010# and #09/30/2010# "
                                "and detalles_faccom.codigo_emp = 1 and compras.estado = 'CANCELADA'";
        // The purchases statement runs after the sales one, so it is the one Text1 keeps; the box
        // stays hidden.
        QCOMPARE(w.Text1->text(), compras);
        QVERIFY(!w.Text1->isVisible());
        QCOMPARE(msgtest::texts(), QStringList());
        const QString enc = QString::fromUtf8(
            " <tr><td><strong>No. Factura</strong></td><td><P align=left><FONT face='Arial'><strong>Artículo</strong></FONT></P></td>"
            "<td><P align=right><FONT face='Arial'><strong>Impuesto</strong></FONT></P></td></tr>");
        // fila builds one detail row from its colour, invoice number, description and amount.
        auto fila = [](const char* color, const char* n, const char* d, const char* v) {
            return QString(" <tr bgcolor=%1><td>%2</td><td><P align=left><FONT face='Arial'>%3</FONT></P></td><td><P align=right>"
                           "<FONT face='Arial'>$%4</FONT></P></td></tr>")
                .arg(color, n, d, v);
        };
        QStringList p;
        p << kHead + "<BODY><FONT face='Arial'><h2>FERRETERIA LA LLAVE</h2><table><tr><td><h3> REPORTE DE IMPUESTOS (01/09/2010 - 30/09/2010) </h3> <STRONG>Estado: </STRONG>CANCELADA<br><br>"
          << "  <h3>VENTA</h3>  <TABLE align=left border=0 cellPadding=1 cellSpacing=1 style='WIDTH: 650px' width='90%'>" << enc
          << fila("BBBBBB", "3", "CABLE &amp; ENCHUFE", "180.00") << fila("white", "3", "CABLE", "16.00") << fila("BBBBBB", "3", "LIBRO", "0.00")
          << "</TABLE></td></tr>" << "<tr><td><table>"
          << "<tr><td><strong>Total Impuestos:</strong></td><td><P align=right><FONT face='Arial'>$196.00</FONT></P></td></tr></table></td></tr></table>"
          << " <table><tr><td><br> <h3>COMPRA</h3>  <TABLE align=left border=0 cellPadding=1 cellSpacing=1 style='WIDTH: 650px' width='90%'>" << enc
          << fila("BBBBBB", "9", "CABLE", "1,890.00") << "</TABLE></td></tr>" << "<tr><td><table>"
          << "<tr><td><strong>Total Impuestos:</strong></td><td><P align=right><FONT face='Arial'>$1,890.00</FONT></P></td></tr></table>"
          << "</td></tr><tr><td><br><table><tr><td><strong>Diferencia:</strong> $-1,694.00<br></td></tr></table></td></tr></table><br><br>"
             "<FONT face='Arial' size='1'>Tarvik 1.0 <br> </FONT></BODY></HTML>";
        QCOMPARE(texto("ReporteImpuestos.htm"), p.join(QString()));
        QCOMPARE(w.web->LocationURL(), ruta("ReporteImpuestos.htm"));
        QCOMPARE(w.web->PageText(), QString::fromUtf8("FERRETERIA LA LLAVE\n"
                                                      "REPORTE DE IMPUESTOS (01/09/2010 - 30/09/2010)\n"
                                                      "Estado: CANCELADA\n"
                                                      "VENTA\n"
                                                      "No. Factura\tArtículo\tImpuesto\n"
                                                      "3\tCABLE & ENCHUFE\t$180.00\n"
                                                      "3\tCABLE\t$16.00\n"
                                                      "3\tLIBRO\t$0.00\n"
                                                      "Total Impuestos:\t$196.00\n"
                                                      "COMPRA\n"
                                                      "No. Factura\tArtículo\tImpuesto\n"
                                                      "9\tCABLE\t$1,890.00\n"
                                                      "Total Impuestos:\t$1,890.00\n"
                                                      "Diferencia: $-1,694.00\n"
                                                      "Tarvik 1.0"));
        foto(w, "reporte-impuestos");

        // Purchases only: the difference is negative, the sections empty
        // elsewhere read $0.00.
        teststore::execRaw(t, "UPDATE Detalles_FacCom SET impuesto = 16");
        elegir(w, "04/09/2010", "30/09/2010", 2);
        const QString f = texto("ReporteImpuestos.htm");
        QVERIFY(f.contains("<h3>VENTA</h3>  <TABLE align=left border=0 cellPadding=1 cellSpacing=1 style='WIDTH: 650px' width='90%'>" + enc + "</TABLE>"));
        QVERIFY(f.contains("$0.00</FONT></P></td></tr></table></td></tr></table>"));
        QVERIFY(f.contains("<strong>Diferencia:</strong> $-1,680.00<br>"));
        // Nothing in the period: both totals and the difference read $0.00.
        elegir(w, "01/01/2011", "31/01/2011", 2);
        // The three are the two section totals and the difference.
        QCOMPARE(texto("ReporteImpuestos.htm").count("$0.00"), 3);
        // A line without a quantity stops the run with the error check's
        // message; the page shown stays.
        teststore::execRaw(t, "UPDATE Detalles_FacVen SET cantidad = NULL WHERE descripcion_art = 'LIBRO'");
        const QString antes = w.web->PageText();
        elegir(w, "01/09/2010", "30/09/2010", 2);
        QCOMPARE(msgtest::texts(), QStringList({QString::fromUtf8("Error inesperado N° 94. Uso no válido de Null")}));
        QCOMPARE(w.web->PageText(), antes);
    }

    // The set-up adds the list indexes to a store made before them: the
    // lists and the period reports show the same rows in the same order, on
    // invoices stored out of their numbers' order within a day and lines
    // stored out of their descriptions' order.
    void indicesAgregadosDejanElOrden()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        // On MariaDB, DROP INDEX needs "name ON table"; on SQLite it takes the name alone.
        const bool servidor = teststore::mariadb();
        for (const char* i : {"Ventas_lista ON Ventas", "Compras_lista ON Compras"})
            teststore::execRaw(t, "DROP INDEX " + (servidor ? QString(i) : QString(i).section(' ', 0, 0)));
        teststore::execRaw(t, "INSERT INTO PROVEEDORES (codigo_prov, nombre_prov) VALUES ('P', 'P')");
        cliente(t, "C1", "ANA", "1", "809");
        for (const bool venta : {true, false})
            for (const auto& [n, fecha, tercero] : {std::tuple{12, "2010-09-15", "C1"}, {10, "2010-09-15", "0"}, {11, "2010-09-15", "C1"},
                                                    {13, "2010-09-02", "0"}, {3, "2010-09-02", "C1"}}) {
                // Invoice n gets net 10n and total 11.8n.
                Cabecera c = cab(n, fecha, "Cancelada", n * 10, n * 11.8);
                c.tercero = venta ? tercero : "P";
                // LINEA B is stored before LINEA A, so an index that sorted by description would
                // change the order of the lines.
                guardarFactura(t, venta, c, {{"A", "LINEA B", 1, 10.0 * n, 18, 11.8 * n}, {"A", "LINEA A", 2, 5.0 * n, 18, 11.8 * n}});
            }
        auto corrida = [&] {
            QStringList vistos;
            elegir(Ventana<frmRepVentas>(), "01/09/2010", "30/09/2010", 2);
            elegir(Ventana<frmRepCompras>(), "01/09/2010", "30/09/2010", 2);
            elegir(Ventana<frmRepImpuestos>(), "01/09/2010", "30/09/2010", 2);
            for (const char* archivo : {"ReporteVentas.htm", "ReporteCompras.htm", "ReporteImpuestos.htm"})
                vistos << texto(archivo);
            // Each list is filled, read row by row as "number date customer", then closed, so the
            // next pass opens it anew.
            for (fAdmFacturas* lista : {static_cast<fAdmFacturas*>(&Ventana<fAdmVentas>()), static_cast<fAdmFacturas*>(&Ventana<fAdmCompras>())}) {
                lista->cargarListView();
                // The list rows are numbered from 1.
                for (int i = 1; i <= lista->lvw->count(); ++i)
                    vistos << lista->lvw->text(i) + " " + lista->lvw->subItem(i, 1) + " " + lista->lvw->subItem(i, 3);
                CerrarVentana(lista);
            }
            return vistos;
        };
        const QStringList antes = corrida();
        // The three files come first, then the sales list: newest date first and, within a day,
        // the highest number first, whatever order the invoices were stored in.
        QCOMPARE(antes.mid(3, 5), (QStringList{"12 15/09/2010 C1", "11 15/09/2010 C1", "10 15/09/2010 0", "13 02/09/2010 0", "3 02/09/2010 C1"}));
        QString error;
        const int agregados = servidor ? tarvikdb::addMissingMariaDbIndexes(teststore::serverHost(), teststore::serverPort(), "root", "",
                                                                            t.database, &error)
                                       : tarvikdb::addMissingSqliteIndexes(t.sqlitePath, &error);
        // Exactly the two indexes dropped above are added back.
        QCOMPARE(agregados, 2);
        // The reports and the lists must read the same, row for row, once the indexes exist.
        QCOMPARE(corrida(), antes);
        QCOMPARE(msgtest::texts(), QStringList());
    }

    // The tax report agrees with the invoices the apply stored, whose tax
    // is rounded to whole units after each line (halves to even, so the
    // order of the lines counts): each line's row is what it added to its
    // invoice's tax, an invoice's rows add up to its stored tax, and each
    // section's total is the sum of the stored taxes and the tax total of
    // the sales (or purchases) report of the period.
    void impuestosCuadran_data()
    {
        columnas<QStringList, QStringList, QStringList>("ventas", "compras", "filas");
        // 1×25 at 18% is 4.5, which goes to 4 (halves to even). Adding 0.8 gives 5.3, which goes
        // to 5, so the rows are 4 and 1. The purchases take the same lines in the other order: 0.8
        // goes to 1, then 5.5 goes to 6.
        QTest::newRow("medio a par") << QStringList{"1x25@18 1x5@16"} << QStringList{"1x5@16 1x25@18"}
                                     << QStringList{"$4.00", "$1.00"};
        // This is the reverse order: 0.8 gives 1, then 1 + 4.5 = 5.5 goes to 6, so the second row
        // is 5 and the invoice's tax is one more than in the row above.
        QTest::newRow("medio tras impar") << QStringList{"1x5@16 1x25@18"} << QStringList{"1x25@18 1x5@16"}
                                          << QStringList{"$1.00", "$5.00"};
        QTest::newRow("centavos por linea") << QStringList{"3x33.33@16 10x100@18 2x250@0"} << QStringList{"7x1500.25@18"}
                                            << QStringList{"$16.00", "$180.00", "$0.00"};
        // With no expected rows, only the sums against the stored invoices and the other reports
        // are checked.
        QTest::newRow("varias facturas") << QStringList{"2x12.5@18 1x100@16 3x7.99@0 1x75@18", "1x25@18",
                                                        "4x0.99@16 2x33.33@18 1x13.5@18", "5x20@0"}
                                         << QStringList{"1x25@18 1x25@18", "7x1500.25@18 2x12.5@18", "3x9.99@16"} << QStringList();
    }
    void impuestosCuadran()
    {
        QFETCH(QStringList, ventas);
        QFETCH(QStringList, compras);
        QFETCH(QStringList, filas);
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        fac::firmar();
        for (const char* a : {"A", "B", "C", "D"})
            fac::articulo(t, a, 1000, 10, 9, 8, 18, 5);
        for (int i = 0; i < ventas.size(); ++i)
            aplicarPagada(true, i + 1, ventas[i]);
        for (int i = 0; i < compras.size(); ++i)
            aplicarPagada(false, i + 1, compras[i]);
        // A failure inside aplicarPagada leaves no invoice to report on, so the test stops here.
        if (QTest::currentTestFailed())
            return;
        frmRepImpuestos& w = Ventana<frmRepImpuestos>();
        elegir(w, "01/09/2010", "30/09/2010", 2);
        QCOMPARE(msgtest::texts(), QStringList());
        const QString pagina = w.web->PageText();
        const QString archivo = texto("ReporteImpuestos.htm");
        qint64 totales[2] = {0, 0};
        for (int seccion : {0, 1}) {
            const QString tabla = seccion == 0 ? "Ventas" : "Compras";
            // The first row of a section is its headings and the last is its total; the rows
            // between are the lines.
            const QList<QStringList> seccionPagina = filasEntre(pagina, seccion == 0 ? "VENTA" : "COMPRA", "Total Impuestos:");
            QVERIFY(seccionPagina.size() >= 2);
            const QList<QStringList> renglones = seccionPagina.mid(1, seccionPagina.size() - 2);  // no heads, no total
            QHash<QString, qint64> porFactura;
            QStringList montos;
            for (const QStringList& r : renglones) {
                // r[0] is the invoice number and r[2] the amount; amounts are added up per invoice
                // in cents.
                porFactura[r[0]] += centavosDe(r[2]);
                montos << r[2];
                QVERIFY(archivo.contains("<FONT face='Arial'>" + r[2] + "</FONT>"));
            }
            if (seccion == 0 && !filas.isEmpty())
                QCOMPARE(montos, filas);
            qint64 guardado = 0;
            for (const QVariantList& f : teststore::queryRaw(t, "SELECT codigo_fac, impuesto_total FROM " + tabla)) {
                // Each stored impuesto_total must equal the sum of its invoice's rows.
                QCOMPARE(porFactura.value(f[0].toString()), fac::centavos(f[1]));
                guardado += fac::centavos(f[1]);
            }
            // Every applied invoice must have at least one row in its section.
            QCOMPARE(porFactura.size(), (seccion == 0 ? ventas : compras).size());
            totales[seccion] = centavosDe(seccionPagina.last().last());
            QCOMPARE(totales[seccion], guardado);
            // The sales (purchases) report of the same period and state.
            frmRepBase& informe =
                seccion == 0 ? static_cast<frmRepBase&>(Ventana<frmRepVentas>()) : static_cast<frmRepBase&>(Ventana<frmRepCompras>());
            elegir(informe, "01/09/2010", "30/09/2010", 2);
            // After "TOTALES", the rows are "Valores Netos:" and then "Impuestos:", the one
            // compared here.
            const QList<QStringList> impuestos = filasEntre(informe.web->PageText(), "TOTALES", "Saldos:");
            QCOMPARE(impuestos.value(1).value(0), QString("Impuestos:"));
            QCOMPARE(centavosDe(impuestos[1][1]), guardado);
        }
        // The difference is the sales tax minus the purchases tax, formatted as Dinero formats it.
        QVERIFY(pagina.contains("Diferencia: $" + Dinero::DeCentavos(totales[0] - totales[1]).Texto() + "\n"));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstPeriodos t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_periodos.moc"
