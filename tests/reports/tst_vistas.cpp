/*
 * Qt Test suite that builds sale 7 in a fresh store, runs the invoice and receipt previews on it,
 * and checks the HTML files they write, what the browser view shows, the window buttons, the
 * receipt printer port and every caption. Helpers in the anonymous namespace seed the sale
 * (ventaSiete) and rebuild the exact expected file text (factura7, recibo7), so tests can compare
 * whole files. The helper arriba measures vertical positions in the rendered view. Every slot
 * starts with init, which calls empezar on the shared temporary dir, and ends with cleanup, which
 * clears the static hooks and the LPT2 port override before terminar, so one test's hooks cannot
 * reach the next. Messages and browser commands are read back from the msgtest and webtest
 * records.
 */
#include "Puertos.h"
#include "Reportes.h"
#include "ReporteVentaFactura.h"
#include "ReporteVentaRecibo.h"
#include "SerialPort.h"
#include "fVentas.h"
#include "frmRepCompras.h"
#include "frmRepImpuestos.h"
#include "frmRepVentas.h"
#include "mMenusReportes.h"
#include "mVentanas.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

using namespace rep;

namespace {

// Sale 7 of company 1: two lines of the same article, an NCF, a client whose
// name holds markup characters.
void ventaSiete(const teststore::Target& t, const QString& ncf = QStringLiteral("'A0100100101000000001'"))
{
    // The client name holds &, < and >, so the expected files must carry &amp;, &lt; and &gt;,
    // while the rendered view must show the raw characters again.
    cliente(t, "C1", "PEREZ & HIJOS <SRL>", "001-1", "809-555");
    Cabecera c;
    c.numero = 7;
    c.tercero = "C1";
    c.vence = "'2010-10-02'";
    // The figures agree with each other: neto 150 is 2×50 + 1×50, and total 162.5 is 150 + 12.5.
    // Abono equals the total, so both expected documents show Saldo 0 and Descuento 0.
    c.neto = 150;
    c.impuesto = 12.5;
    c.abono = 162.5;
    c.total = 162.5;
    c.ncf = ncf;
    // Two lines of the same article, quantities 2 and 1 at 50. Their last numbers, 100 and 50, are
    // the subtotals in the expected tables. The description's double quote must come out as &quot;
    // in both files.
    guardarFactura(t, true, c, {{"A1", "TORNILLO 1/2\"", 2, 50, 16, 100}, {"A1", "TORNILLO 1/2\"", 1, 50, 16, 50}});
}

// Where the first (or, backwards, the last) occurrence of texto sits in the
// view, from the top of what it shows.
int arriba(WebBrowser* web, const QString& texto, bool ultima = false)
{
    // Searching forward from the document start finds the first hit. Searching backward from an
    // end cursor finds the last, which vistasEnPantalla uses for the last TORNILLO line.
    QTextDocument* d = web->document();
    QTextCursor fin(d);
    fin.movePosition(QTextCursor::End);
    const QTextCursor c = ultima ? d->find(texto, fin, QTextDocument::FindBackward) : d->find(texto);
    // The top is in viewport coordinates, so only differences between two calls are meaningful. A
    // missing text yields -1000 instead of a position.
    return c.isNull() ? -1000 : web->cursorRect(c).top();
}

// Builds the exact invoice file text expected for sale 7, with conNcf choosing whether the NCF
// piece follows the invoice number.
QString factura7(bool conNcf)
{
    QStringList p;
    // kHead is joined directly to "<BODY>" here, while recibo7 appends them as separate items.
    // Both forms give the same string once everything is joined.
    p << kHead + "<BODY>"
      << "<DIV align=right><P align=right>"
      << "    <TABLE align=left border=0 cellPadding=1 cellSpacing=1 style='HEIGHT: 206px; WIDTH: 650px' width='90%'>"
      << "        <TR><TD><STRONG><FONT face='Arial' size=2>FERRETERIA LA LLAVE</FONT></STRONG></TD></TR>"
      << "        <TR><TD><STRONG><FONT face='Arial' size=2>RNC 1-01-12345-6</FONT></STRONG></TD></TR>"
      << "        <TR><TD><STRONG><FONT face='Arial' size=2>C/ Duarte 12</FONT></STRONG></TD></TR>"
      << QString::fromUtf8("        <TR><TD><STRONG><FONT face='Arial' size=2>Régimen Ordinario</FONT></STRONG></TD></TR>")
      << "        <TR><TD><P align=left><STRONG><FONT face='Arial' size=2>Gracias Vuelva pronto</FONT></STRONG></P></TD></TR>"
      << "        <TR><TD><FONT face='Arial' size=2><STRONG>Fecha: </STRONG>02/09/2010</FONT></TD></TR>"
      << "        <TR><TD><FONT face='Arial' size=2><STRONG>Vencimiento: </STRONG>02/10/2010</FONT></TD></TR>"
      << "        <TR><TD><FONT face='Arial' size=2><STRONG>Forma de Pago: </STRONG>CONTADO</FONT></TD></TR>"
      << "        <TR><TD><FONT face='Arial' size=2><STRONG>Cliente: </STRONG>PEREZ &amp; HIJOS &lt;SRL&gt;&nbsp;&nbsp;&nbsp;&nbsp;"
      << QString::fromUtf8("                                          <STRONG>Identificación: </STRONG>001-1&nbsp;&nbsp;&nbsp;&nbsp;")
      << QString::fromUtf8("                                          <STRONG>Teléfono: </STRONG>809-555</FONT>")
      << "        </TD></TR>"
      << "        <TR><TD><FONT face='Arial' size=2><STRONG>FACTURA DE VENTA Nro. </STRONG>1 - 7</FONT>";
    // The NCF piece sits inside the same cell as the invoice number, right after its closing FONT
    // tag. The ncf test searches for exactly this joint.
    if (conNcf)
        p << "&nbsp;&nbsp;&nbsp;&nbsp;<FONT face='Arial' size=2><STRONG>NCF: </STRONG>A0100100101000000001</FONT>";
    p << "        </TD></TR><TR><TD><FONT face='Arial' size=2><STRONG>Vendedor: </STRONG>MARIA</FONT></TD></TR>"
      << "        <TR><TD><P align=left><FONT size=1>" << QString(139, '_') << "        </FONT></P></TD></TR>"
      << "    </TABLE></P>"
      << "<P align=right>&nbsp;</P>"
      << "</DIV>"
      << "<P>&nbsp;</P><P>&nbsp;</P><P>&nbsp;</P><P>&nbsp;</P>"
      << "<BR><BR><p>"
      << "<DIV align=left>"
      << "    <TABLE border=0 cellPadding=1 cellSpacing=1 width='90%' style='HEIGHT: 20px; WIDTH: 650px' id=TABLE1>"
      << QString::fromUtf8("        <TR><TD><STRONG><FONT face=Arial size=2>Artículo</FONT></STRONG></TD>")
      << "        <TD></TD><TD><STRONG><FONT face=Arial size=2>Cantidad</FONT></STRONG></TD>"
      << "        <TD><STRONG><FONT face=Arial size=2>Valor Unitario</FONT></STRONG></TD>"
      << "        <TD><P align=right><FONT face=Arial size=2><STRONG>Subtotal</STRONG></FONT></P></TD></TR>";
    // One row per sale line. Quantity "2" gets subtotal 100 and "1" gets 50, both at unit price
    // 50.
    for (const char* l : {"2", "1"})
        p << "     <TR><TD><FONT face=Arial size=2>A1</FONT></TD>"
          << "        <TD><FONT face=Arial size=2>TORNILLO 1/2&quot;</FONT></TD>"
          << QString("        <TD><FONT face=Arial size=2>%1</FONT></TD>").arg(l)
          << "        <TD><FONT face=Arial size=2>50</FONT></TD>"
          << QString("        <TD><P align=right><FONT face=Arial size=2>%1</FONT></P></TD></TR>").arg(QString(l) == "2" ? "100" : "50");
    p << "    </TABLE>"
      << "</DIV></p>"
      << "<FONT size=1>" << QString(140, '_') << "</FONT>"
      << "<TABLE border=0 cellPadding=1 cellSpacing=1 style='HEIGHT: 143px; LEFT: 10px; TOP: 404px; WIDTH: 650px' width='90%'>"
      << "    <TR><TD><P align=left><FONT face='Arial'>Valor Neto</FONT></P></TD>"
      << "    <TD><P align=right><FONT face='Arial'><STRONG>$ </STRONG>150</FONT></P></TD></TR>"
      << "    <TR><TD><P align=left><FONT face='Arial'>Impuesto Total</FONT></P></TD>"
      << "    <TD><P align=right><FONT face='Arial'><STRONG>$</STRONG>12.5</FONT></P></TD></TR>"
      << "    <TR><TD><P align=left><FONT face='Arial'>Descuento</FONT></P></TD>"
      << "    <TD><P align=right><FONT face='Arial'><STRONG>$ </STRONG>0</FONT></P></TD></TR>"
      << "    <TR><TD><P align=left><FONT face='Arial'>Abono</FONT></P></TD>"
      << "    <TD><P align=right><FONT face='Arial'><STRONG>$ </STRONG>162.5</FONT></P></TD></TR>"
      << "    <TR><TD><P align=left><FONT face='Arial'>Saldo</FONT></P></TD>"
      << "    <TD><P align=right><FONT face='Arial'><STRONG>$ </STRONG>0</FONT></P></TD></TR>"
      << "    <TR><TD><P align=left><FONT face='Arial'><STRONG>TOTAL</STRONG></FONT></P></TD>"
      << "    <TD><P align=right><FONT face='Arial'><STRONG>$ 162.5</STRONG></FONT></P></TD></TR>"
      << "</TABLE></BODY></HTML>";
    // Joining with an empty separator leaves no newline or carriage return, which is what
    // factura_documentoCompleto requires of the written bytes.
    return p.join(QString());
}

// Builds the exact receipt file text for sale 7: four tables of 225 pixels for the header, lines,
// totals and footer, with conNcf adding the NCF line.
QString recibo7(bool conNcf)
{
    // f and e wrap each single-cell header row, so each header string below is one table row.
    const QString f = "  <TR><TD><FONT face='MS Sans Serif' size=1>";
    const QString e = "</FONT></TD></TR>";
    QStringList p;
    p << kHead << "<BODY>"
      << "<TABLE align=left border=0 cellPadding=1 cellSpacing=1 style='HEIGHT: 77px; WIDTH: 225px' width='50%'>"
      << f + "FERRETERIA LA LLAVE" + e << f + "RNC 1-01-12345-6" + e << f + "C/ Duarte 12" + e
      << f + QString::fromUtf8("Régimen Ordinario") + e << f + "Fecha: 02/09/2010" + e << f + "Vencimiento: 02/10/2010" + e
      << f + "Forma de Pago: CONTADO" + e << f + "Cliente: PEREZ &amp; HIJOS &lt;SRL&gt;&nbsp;&nbsp;   809-555" + e
      << "  <TR><TD><FONT face='MS Sans Serif' size=1><FONT face='MS Sans Serif' size=1>FACTURA DE VENTA Nro. 1 - 7</FONT></FONT>";
    // On the receipt the NCF goes on its own line, after a <br> in the same cell as the invoice
    // number.
    if (conNcf)
        p << "  <br><FONT face='MS Sans Serif' size=1>NCF: A0100100101000000001</FONT>";
    p << "</TD></TR></TABLE><BR><BR><BR><BR><BR><BR><BR><BR><BR>"
      << "<TABLE border=0 cellPadding=1 cellSpacing=1 style='HEIGHT: 2px; WIDTH: 225px' width='75%'>"
      << "  <TR><TD><FONT face='MS Sans Serif' size=1>Cant</FONT></TD>"
      << QString::fromUtf8("    <TD><FONT face='MS Sans Serif' size=1>Descripción</FONT></TD>")
      << "    <TD><FONT face='MS Sans Serif' size=1>SubTotal</FONT></TD></TR>";
    // Quantity and subtotal pairs for the two lines, in stored order.
    for (auto [c, s] : {std::pair{"2", "100"}, std::pair{"1", "50"}})
        p << QString("  <TR><TD><P align=left><FONT face='MS Sans Serif' size=1>%1</FONT></P></TD>").arg(c)
          << "    <TD><FONT face='MS Sans Serif' size=1>TORNILLO 1/2&quot;</FONT></TD>"
          << QString("    <TD><P align=right><FONT face='MS Sans Serif' size=1>%1</FONT></P></TD></TR>").arg(s);
    p << "</TABLE><br><br>"
      << "<TABLE border=0 cellPadding=1 cellSpacing=1 style='HEIGHT: 94px; LEFT: 10px; TOP: 311px; WIDTH: 225px' width='75%'>";
    // Label and value for each totals row. The value cells use font size 2, one step larger than
    // the labels.
    for (auto [l, v] : {std::pair{"Valor Neto", "150"}, std::pair{"Impuesto Total", "12.5"}, std::pair{"Descuento", "0"},
                        std::pair{"Abono", "162.5"}, std::pair{"Saldo", "0"}, std::pair{"Total", "162.5"}})
        p << QString("  <TR><TD><P align=right><FONT face='MS Sans Serif' size=1>%1</FONT></P></TD>").arg(l)
          << QString("    <TD><P align=right><FONT face='MS Sans Serif' size=2>%1</FONT></P></TD></TR>").arg(v);
    p << "</TABLE><br><br>"
      << "<TABLE border=0 cellPadding=1 cellSpacing=1 width='75%' style='HEIGHT: 54px; WIDTH: 225px'>";
    // The four empty strings still produce four empty centred rows, which the expected text must
    // contain.
    for (const char* pie : {"Gracias", "Vuelva pronto", "", "", "", ""})
        p << QString("  <TR><TD><P align=center><FONT face='MS Sans Serif' size=1>%1</FONT></P></TD></TR>").arg(pie);
    p << "</TABLE>"
      << "</BODY></HTML>";
    return p.join(QString());
}

}  // namespace

// Each private slot is a test run by QTest::qExec; the slots ending in _data supply the rows for
// the slot of the same name.
class TstVistas : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    // Every test reuses the one temporary dir owned by the object.
    void init() { empezar(dir); }
    // Clears the hooks and the port override that some tests set, so they never carry over to
    // later tests.
    void cleanup()
    {
        fReporteBase::alMostrar = nullptr;
        fVentas::abrirVistaFactura = nullptr;
        fVentas::abrirVistaRecibo = nullptr;
        serialport::SetPortOverrideForTest("LPT2", QString());
        terminar();
    }

    // The whole document of a stored sale, byte for byte, in the single-byte
    // code page; the folder is made on the first run, without a message.
    void factura_documentoCompleto()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        ventaSiete(t);
        // Before the first build the reports folder does not exist; the build must create it
        // without raising any message.
        QVERIFY(!QDir(CarpetaReportes()).exists());
        ReporteVentaFactura& w = Ventana<ReporteVentaFactura>();
        w.InicializarReporte("7");
        QCOMPARE(msgtest::texts(), QStringList());
        const QByteArray b = bytes("ReporteVentaFactura.htm");
        // The file is one line, and its accented letters are single bytes in Latin-1. A UTF-8 file
        // would fail this check.
        QVERIFY(!b.contains('\n') && !b.contains('\r'));
        QVERIFY(b.contains("R\xe9gimen") && b.contains("Art\xed" "culo"));  // Latin-1, one byte each
        // Decoding as Latin-1 lets the test compare the whole file against factura7(true) as text.
        QCOMPARE(QString::fromLatin1(b), factura7(true));
        // The view shows the file just written, not an in-memory copy, so LocationURL must equal
        // its path.
        QCOMPARE(w.web->LocationURL(), ruta("ReporteVentaFactura.htm"));
        QVERIFY(w.web->toPlainText().contains(QString::fromUtf8("Régimen Ordinario")));
        QVERIFY(w.web->toPlainText().contains("PEREZ & HIJOS <SRL>"));
        QCOMPARE(w.windowTitle(), QString("Vista previa de la Factura de Venta"));
        foto(w, "vista-factura");
    }

    void recibo_documentoCompleto()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        ventaSiete(t);
        ReporteVentaRecibo& w = Ventana<ReporteVentaRecibo>();
        w.InicializarReporte("7");
        QCOMPARE(msgtest::texts(), QStringList());
        QCOMPARE(texto("ReporteVentaRecibo.htm"), recibo7(true));
        QCOMPARE(w.web->LocationURL(), ruta("ReporteVentaRecibo.htm"));
        // A receipt build must not also write the invoice file.
        QVERIFY(!existe("ReporteVentaFactura.htm"));  // each kind has its own file
        foto(w, "vista-recibo");
    }

    // An empty, blank or Null NCF leaves its piece out; one with blanks
    // around it is shown as stored.
    void ncf_data()
    {
        QTest::addColumn<QString>("ncf");
        QTest::addColumn<bool>("mostrado");
        // These values are stored as written by ventaSiete, quotes included, so the first row
        // stores a Null and the others store string values.
        QTest::newRow("null") << "NULL" << false;
        QTest::newRow("vacio") << "''" << false;
        QTest::newRow("blancos") << "'   '" << false;
        // Blanks around a real value are kept; only an all-blank value counts as missing.
        QTest::newRow("con blancos") << "' B02 '" << true;
    }
    void ncf()
    {
        QFETCH(QString, ncf);
        QFETCH(bool, mostrado);
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        ventaSiete(t, ncf);
        Ventana<ReporteVentaFactura>().InicializarReporte("7");
        Ventana<ReporteVentaRecibo>().InicializarReporte("7");
        const QString fac = texto("ReporteVentaFactura.htm");
        const QString rec = texto("ReporteVentaRecibo.htm");
        if (!mostrado) {
            // With no NCF, both files must equal the variants built without the NCF piece, byte
            // for byte.
            QCOMPARE(fac, factura7(false));
            QCOMPARE(rec, recibo7(false));
        } else {
            // The stored blanks show up on both sides of B02 after the "NCF: " label.
            QVERIFY(fac.contains("1 - 7</FONT>&nbsp;&nbsp;&nbsp;&nbsp;<FONT face='Arial' size=2><STRONG>NCF: </STRONG> B02 </FONT>        </TD></TR>"));
            QVERIFY(rec.contains("1 - 7</FONT></FONT>  <br><FONT face='MS Sans Serif' size=1>NCF:  B02 </FONT></TD></TR></TABLE>"));
        }
    }

    // No row (another company's number, no lines) stops with the error
    // check's message, leaves the view empty and no file cut short: none
    // when there was none, the last good one else; a number that is not
    // one is refused before any query and touches no file.
    void fallos()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        ventaSiete(t);
        // Sale 8 has a header but no lines; the immediately called lambda builds a header with
        // only its number set.
        guardarFactura(t, true, [] { Cabecera c; c.numero = 8; return c; }());  // no lines
        QByteArray antes[2];
        // The first pass runs with no files written yet. The second pass first writes good files
        // for sale 7 and records their bytes in antes.
        for (bool previa : {false, true}) {
            if (previa) {
                Ventana<ReporteVentaFactura>().InicializarReporte("7");
                Ventana<ReporteVentaRecibo>().InicializarReporte("7");
                antes[0] = bytes("ReporteVentaFactura.htm");
                antes[1] = bytes("ReporteVentaRecibo.htm");
                QVERIFY(!antes[0].isEmpty() && !antes[1].isEmpty());
            }
            // "8" has no lines and "99" is never stored. Both must fail the same way.
            for (const QString& n : {QString("8"), QString("99")}) {
                msgtest::clear();
                ReporteVentaFactura w;
                w.InicializarReporte(n);
                // Exactly one message per failed build, and it comes from the error handler.
                QCOMPARE(msgtest::calls().size(), 1);
                QVERIFY(msgtest::texts()[0].startsWith(QString::fromUtf8("Error inesperado N° ")));
                QVERIFY(w.web->LocationURL().isEmpty());
                ReporteVentaRecibo r;
                r.InicializarReporte(n);
                QVERIFY(r.web->LocationURL().isEmpty());
                // The invoice file exists only in the second pass. Its bytes, and the receipt's,
                // must match what was recorded, so a failed build truncates or rewrites nothing.
                QCOMPARE(existe("ReporteVentaFactura.htm"), previa);
                QCOMPARE(bytes("ReporteVentaFactura.htm"), antes[0]);
                QCOMPARE(bytes("ReporteVentaRecibo.htm"), antes[1]);
            }
        }
        // None of these strings is a plain number: an empty string, letters, a number followed by
        // more text, and a trailing semicolon.
        for (const QString& n : {QString(""), QString("abc"), QString("7 or 1=1"), QString("7;")}) {
            msgtest::clear();
            ReporteVentaFactura w;
            w.InicializarReporte(n);
            QCOMPARE(msgtest::calls().size(), 1);
            // The message text is printed on failure, so an unexpected error number shows up in
            // the test log.
            QVERIFY2(msgtest::texts()[0].startsWith(QString::fromUtf8("Error inesperado N° 13. ")), qPrintable(msgtest::texts()[0]));
            QVERIFY(w.web->LocationURL().isEmpty());
            // antes[0] still holds the bytes from the second pass, so the good file written for
            // sale 7 must survive this refusal as well.
            QCOMPARE(bytes("ReporteVentaFactura.htm"), antes[0]);
        }
    }

    // A second run replaces the file; the seller is whoever is signed in now.
    void reemplazoYVendedor()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        ventaSiete(t);
        Cabecera c;
        c.numero = 9;
        c.total = 5;
        // Sale 9 sets no client, so the invoice must show the generic client and nothing of sale
        // 7.
        guardarFactura(t, true, c, {{"B", "GOMA", 1, 5, 0, 5}});
        Ventana<ReporteVentaFactura>().InicializarReporte("7");
        // The seller's name is read at build time, so changing it between the two builds changes
        // only the second file.
        gNombreUsu = "JOSE";
        Ventana<ReporteVentaFactura>().InicializarReporte("9");
        const QString fac = texto("ReporteVentaFactura.htm");
        QVERIFY(fac.contains("CLIENTE GENERICO") && !fac.contains("PEREZ"));
        QVERIFY(fac.contains("<STRONG>Vendedor: </STRONG>JOSE</FONT>"));
        // Sale 9's total of 5 must replace 162.5 in the same file, proving the second run
        // overwrote it.
        QVERIFY(fac.contains("<STRONG>$ 5</STRONG>"));
    }

    // The sales window's buttons open the previews through the hooks, with
    // its number box, modally; Escape and "Cerrar" close and release them.
    void desdeLaVentanaDeVentas()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        ventaSiete(t);
        // Registering the report menus is what fills the two fVentas hooks checked on the next
        // line.
        RegistrarMenusReportes();
        QVERIFY(fVentas::abrirVistaFactura && fVentas::abrirVistaRecibo);
        QStringList vistos;
        // alMostrar runs while the window is shown. It records the object name and page, then
        // closes the first window with Escape and the second with its Cerrar button.
        fReporteBase::alMostrar = [&](fReporteBase& w) {
            vistos << w.objectName() + " " + w.web->LocationURL();
            QVERIFY(w.isVisible() && w.isModal());
            if (vistos.size() == 1)
                QTest::keyClick(&w, Qt::Key_Escape);
            else
                w.bCerrar->click();
        };
        fVentas::abrirVistaFactura("7");
        fVentas::abrirVistaRecibo("7");
        QCOMPARE(vistos, QStringList({"ReporteVentaFactura " + ruta("ReporteVentaFactura.htm"),
                                      "ReporteVentaRecibo " + ruta("ReporteVentaRecibo.htm")}));
        // After closing, neither window must remain open.
        QVERIFY(!VentanaAbierta<ReporteVentaFactura>());
        QVERIFY(!VentanaAbierta<ReporteVentaRecibo>());
        // A failed build still shows the window, empty.
        vistos.clear();
        // A second hook records only the page and closes at once, for the failing number.
        fReporteBase::alMostrar = [&](fReporteBase& w) {
            vistos << w.web->LocationURL();
            w.bCerrar->click();
        };
        fVentas::abrirVistaFactura("99");
        // One call with an empty location shows that the window still appeared after the failed
        // build.
        QCOMPARE(vistos, QStringList({QString()}));
    }

    // The browser buttons: page setup, save-as of the page shown, print with
    // the dialog; Enter prints.
    void botones()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        ventaSiete(t);
        const QString copia = dir.filePath("copia.htm");
        // Every browser call recorded by webtest gets the copia path back, which the save-as
        // writes to.
        webtest::install([&](const webtest::Call&) { return copia; });
        ReporteVentaFactura& w = Ventana<ReporteVentaFactura>();
        w.InicializarReporte("7");
        w.bConfigurar->click();
        w.bGuardar->click();
        w.bImprimir->click();
        const QString pagina = ruta("ReporteVentaFactura.htm");
        // Three calls in click order; only Print asks for the dialog.
        QCOMPARE(webtest::calls().size(), 3);
        QCOMPARE(webtest::calls()[0].command, QString("PageSetup"));
        QCOMPARE(webtest::calls()[1].command, QString("SaveAs"));
        QCOMPARE(webtest::calls()[2].command, QString("Print"));
        QVERIFY(webtest::calls()[2].prompt);
        for (const auto& c : webtest::calls())
            QCOMPARE(c.page, pagina);
        QFile f(copia);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The saved copy equals the report file byte for byte.
        QCOMPARE(f.readAll(), bytes("ReporteVentaFactura.htm"));
        // Imprimir being the default button is what makes Enter print; its text uses & to give it
        // an Alt-P shortcut.
        QVERIFY(w.bImprimir->isDefault());
        QCOMPARE(w.bImprimir->text(), QString("Im&primir"));
        QCOMPARE(msgtest::texts(), QStringList());
    }

    // "Imprimir" on the receipt: the page without a dialog, then the drawer
    // pulse and the cut on the port; twice sends them twice; no such port is
    // told once, no port or no page is silent. The notices follow the ports
    // typed at sign-in.
    void recibo_impresora()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        ventaSiete(t);
        // The sign-in port values that the notices read.
        gPuertoLPT = "LPT2";
        gPuertoCOM = "3";
        // A FIFO stands in for the printer so the test can read what reaches the port; lector must
        // be a valid descriptor.
        puertos::Fifo impresora(dir, "lpt2");
        QVERIFY(impresora.lector >= 0);
        // Routes the name LPT2 to the FIFO. cleanup clears this override.
        serialport::SetPortOverrideForTest("LPT2", impresora.ruta);
        ReporteVentaRecibo& w = Ventana<ReporteVentaRecibo>();
        QCOMPARE(w.lpuertolpt->text(), QString("La Impresora de Recibos debe estar conectada en LPT2"));
        QCOMPARE(w.lpuertocom->text(), QString("El Pole Display debe estar conectado en el Puerto COM3"));
        w.InicializarReporte("7");
        // The length 12 must be given explicitly because the bytes contain a zero, which would
        // otherwise end the literal early.
        const QByteArray codigos("\x1bp\x00\x19\xfa\r\n\x1dV0\r\n", 12);
        // Two rounds, each pressing Return with Imprimir focused. Each round must send the full
        // sequence again and add exactly one browser print, without a dialog.
        for (int vez = 1; vez <= 2; ++vez) {
            w.show();
            w.bImprimir->setFocus();
            QTest::keyClick(&w, Qt::Key_Return);
            QCOMPARE(impresora.leer(), codigos);
            QCOMPARE(webtest::calls().size(), vez);
            QVERIFY(!webtest::calls().last().prompt);
            QCOMPARE(webtest::calls().last().page, ruta("ReporteVentaRecibo.htm"));
        }
        QCOMPARE(msgtest::texts(), QStringList());
        // No such port: the page still goes out, and the clerk is told.
        serialport::SetPortOverrideForTest("LPT2", dir.filePath("no/such/port"));
        w.bImprimir->click();
        w.bImprimir->click();
        // Both clicks still print the page (calls 3 and 4), but the message appears only once
        // across the two.
        QCOMPARE(webtest::calls().size(), 4);
        QCOMPARE(msgtest::texts(),
                 QStringList{QString::fromUtf8("La impresora de recibos no se puede usar: el puerto «LPT2» no existe. El recibo se "
                                               "imprimió sin abrir la gaveta ni cortar el papel; para usarla, escriba el puerto "
                                               "correcto en «Conexión» al iniciar la sesión, o déjelo en blanco si no hay "
                                               "impresora de recibos.")});
        QCOMPARE(msgtest::calls()[0].style, MsgStyle::Exclamation);
        // Opening the missing port must not create any part of its path.
        QVERIFY(!QFileInfo::exists(dir.filePath("no")));
        // With no LPT port, a fresh receipt window that was never built still records a print (the
        // fifth call) and adds no message.
        gPuertoLPT.clear();
        ReporteVentaRecibo vacio;
        vacio.bImprimir->click();
        QCOMPARE(webtest::calls().size(), 5);
        QCOMPARE(msgtest::calls().size(), 1);
    }

    // A printer port that names the store's file, another file or a folder
    // is left byte for byte as it was, print after print; the receipt still
    // prints and the clerk hears of the port once.
    void recibo_puertoQueNoEsDispositivo_data() { puertos::filasNoDispositivo(); }
    void recibo_puertoQueNoEsDispositivo()
    {
        // Each row names a kind of non-device target and the reason expected in the message.
        QFETCH(QString, tipo);
        QFETCH(QString, razon);
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        ventaSiete(t);
        QTemporaryDir otra;
        gPuertoLPT = puertos::puertoNoDispositivo(tipo, otra, t);
        // The helper may fail the test while preparing the target; nothing after that would be
        // meaningful, so the test stops.
        if (QTest::currentTestFailed())
            return;
        // A fingerprint of the target taken before printing, compared again after three prints.
        const QByteArray antes = puertos::huella(gPuertoLPT);
        ReporteVentaRecibo& w = Ventana<ReporteVentaRecibo>();
        w.InicializarReporte("7");
        for (int vez = 1; vez <= 3; ++vez)
            w.bImprimir->click();
        QCOMPARE(puertos::huella(gPuertoLPT), antes);
        QCOMPARE(webtest::calls().size(), 3);
        QCOMPARE(msgtest::calls().size(), 1);
        const QString texto = msgtest::texts()[0];
        QVERIFY2(texto.startsWith("La impresora de recibos no se puede usar: el puerto «" + gPuertoLPT + "» " + razon + ". "),
                 qPrintable(texto));
        // The store still holds exactly the one sale, so writing to the port did not damage it
        // even when the port names the store's file.
        QCOMPARE(teststore::scalarRaw(t, "SELECT COUNT(*) FROM Ventas").toInt(), 1);
    }

    // The notices name the ports as typed at sign-in: a number is a COM
    // port, a device path reads as the path.
    void recibo_avisosDePuertos_data()
    {
        // Four string columns: the two ports as typed at sign-in and the two notices expected from
        // them.
        for (const char* c : {"com", "lpt", "avisoCom", "avisoLpt"})
            QTest::addColumn<QString>(c);
        QTest::newRow("numbers") << "3"
                                 << "LPT2"
                                 << "El Pole Display debe estar conectado en el Puerto COM3"
                                 << "La Impresora de Recibos debe estar conectada en LPT2";
        QTest::newRow("paths") << "/dev/pts/0"
                               << "/dev/usb/lp0"
                               << "El Pole Display debe estar conectado en /dev/pts/0"
                               << "La Impresora de Recibos debe estar conectada en /dev/usb/lp0";
        // The blanks typed around the COM path are gone from the notice.
        QTest::newRow("path with blanks") << " /dev/ttyUSB0 "
                                          << "LPT1"
                                          << "El Pole Display debe estar conectado en /dev/ttyUSB0"
                                          << "La Impresora de Recibos debe estar conectada en LPT1";
    }
    void recibo_avisosDePuertos()
    {
        QFETCH(QString, com);
        QFETCH(QString, lpt);
        QFETCH(QString, avisoCom);
        QFETCH(QString, avisoLpt);
        // The guard restores both port globals on any exit, including a failed QCOMPARE that
        // returns early.
        const auto restaurar = qScopeGuard([previoCom = gPuertoCOM, previoLpt = gPuertoLPT] {
            gPuertoCOM = previoCom;
            gPuertoLPT = previoLpt;
        });
        gPuertoCOM = com;
        gPuertoLPT = lpt;
        ReporteVentaRecibo w;
        w.show();
        // Processing events lets the shown window lay out before its captions are read and
        // measured.
        QApplication::processEvents();
        QCOMPARE(w.lpuertocom->text(), avisoCom);
        QCOMPARE(w.lpuertolpt->text(), avisoLpt);
        rep::textosEnteros(w);
    }

    // What the clerk sees, while the files stay as written: the invoice's
    // rules are ruled lines and its lines and totals follow the header at
    // once; the receipt keeps its column of 225 pixels, a header row on one
    // line and the lines right below.
    void vistasEnPantalla()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        ventaSiete(t);
        ReporteVentaFactura f;
        f.InicializarReporte("7");
        f.show();
        QApplication::processEvents();
        // One text line's height, the unit for the closeness checks below.
        const int renglon = f.web->fontMetrics().height();
        // The view shows no underscore rules as text, even though the files contain them (checked
        // at the end).
        QVERIFY(!f.web->document()->toPlainText().contains("___"));
        // The article table must start within four lines of the Vendedor row, so no large gap
        // separates the header from the lines.
        QVERIFY(arriba(f.web, QString::fromUtf8("Artículo")) - arriba(f.web, "Vendedor") < 4 * renglon);
        // The totals must follow the last TORNILLO line within four lines.
        QVERIFY(arriba(f.web, "Valor Neto") - arriba(f.web, "TORNILLO", true) < 4 * renglon);
        // The last line must fit entirely inside the viewport without scrolling.
        QVERIFY(arriba(f.web, "TORNILLO", true) + renglon < f.web->viewport()->height());

        ReporteVentaRecibo r;
        r.InicializarReporte("7");
        r.show();
        QApplication::processEvents();
        int tablas = 0;
        // Only direct child frames of the root that are tables are counted, and each must keep a
        // fixed width of 225.
        for (QTextFrame* marco : r.web->document()->rootFrame()->childFrames())
            if (auto* tabla = qobject_cast<QTextTable*>(marco)) {
                ++tablas;
                QCOMPARE(tabla->format().width(), QTextLength(QTextLength::FixedLength, 225));
            }
        // Four tables, matching the four TABLE elements in recibo7.
        QCOMPARE(tablas, 4);
        // Equal tops mean the client name and phone share one line.
        QCOMPARE(arriba(r.web, "809-555"), arriba(r.web, "Cliente:"));
        QVERIFY(arriba(r.web, "Cant") - arriba(r.web, "NCF:") < 3 * renglon);
        // Displaying and measuring the views must not change either file.
        QCOMPARE(texto("ReporteVentaFactura.htm"), factura7(true));
        QCOMPARE(texto("ReporteVentaRecibo.htm"), recibo7(true));
    }

    // Each of the five windows at the default font: every caption whole,
    // the port name of the notices included, however long.
    void textosEnteros_data()
    {
        QTest::addColumn<QString>("ventana");
        for (const char* v : {"ReporteVentaFactura", "ReporteVentaRecibo", "frmRepVentas", "frmRepCompras", "frmRepImpuestos"})
            QTest::newRow(v) << QString(v);
    }
    void textosEnteros()
    {
        QFETCH(QString, ventana);
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        // A long device path and a two-digit COM number stress the notice captions.
        gPuertoLPT = "/dev/usb/lp10";
        gPuertoCOM = "12";
        ventaSiete(t);
        // unique_ptr owns whichever window is built and deletes it at the end of the test.
        std::unique_ptr<fReporteBase> w;
        if (ventana == "ReporteVentaFactura") {
            auto* f = new ReporteVentaFactura;
            f->InicializarReporte("7");
            w.reset(f);
        } else if (ventana == "ReporteVentaRecibo") {
            auto* r = new ReporteVentaRecibo;
            r->InicializarReporte("7");
            QVERIFY(r->lpuertolpt->text().endsWith("/dev/usb/lp10"));
            w.reset(r);
        } else {
            // The three list-style report windows share frmRepBase, which provides the two buttons
            // clicked below.
            frmRepBase* p = ventana == "frmRepVentas"    ? static_cast<frmRepBase*>(new frmRepVentas)
                            : ventana == "frmRepCompras" ? static_cast<frmRepBase*>(new frmRepCompras)
                                                         : new frmRepImpuestos;
            w.reset(p);
            p->Command2->click();  // both calendars open
            p->Command3->click();
        }
        w->show();
        QApplication::processEvents();
        // foto is called before rep::textosEnteros checks every caption.
        foto(*w, "textos-" + ventana);
        rep::textosEnteros(*w);
        // Building and showing the window must raise no message.
        QCOMPARE(msgtest::texts(), QStringList());
    }

    // Printing to a real output renders the page (a PDF stands for the
    // printer).
    void impresionPdf()
    {
        TESTSTORE_OPEN_FRESH(t);
        firmar();
        ventaSiete(t);
        const QString pdf = dir.filePath("recibo.pdf");
        // No save-as callback is installed; printing goes to this PDF path.
        webtest::install({}, pdf);
        ReporteVentaRecibo& w = Ventana<ReporteVentaRecibo>();
        w.InicializarReporte("7");
        w.bImprimir->click();
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A file beginning with the %PDF signature shows that the page was actually rendered.
        QVERIFY(f.readAll().startsWith("%PDF"));
    }
};

int main(int argc, char** argv)
{
    // A QApplication must exist before any widget is created, so it is built before the test
    // object runs.
    QApplication app(argc, argv);
    TstVistas t;
    // Runs every private slot of t in declaration order, with init before each one and cleanup
    // after each one.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_vistas.moc"
