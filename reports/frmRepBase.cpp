/*
 * Builds the common window for period reports: a row with two date boxes, each filled from its own
 * pop-up calendar, an invoice state list and a search button above the WebBrowser view. Form_Load
 * fills the row with today's date and the first state, then runs the search, which passes the
 * parsed dates to InicializarReporte. InformeFacturas is a ready report body for one invoice
 * table. It checks the dates, queries that table for the period, company and state, and writes
 * each row both to an HTML file and to a ReportPage, which the view then shows.
 */
#include "Dinero.h"
#include "frmRepBase.h"

#include "BusyCursor.h"
#include "MonthView.h"
#include "ReportView.h"
#include "Twips.h"
#include "WebBrowser.h"
#include "boxes.h"
#include "mFuncionesCajas.h"
#include "mReportes.h"
#include "msgbox.h"
#include "textfmt.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <iterator>
#include <utility>

frmRepBase::frmRepBase(const QString& nombre, const QString& caption, int ancho, int alto, int top, int calendarTop, int webTop,
                       int botonesTop)
    : fReporteBase(nombre, caption, ancho, alto)
{
    // A period can hold hundreds of thousands of invoices.
    web->ShowRowsFast();
    // Runs before the period row because Colocar may widen the window, and ColocarPeriodo fits the
    // row to the final width().
    Colocar(120, webTop, 10320, 6495, botonesTop, 6030, 6960, 1260, 8265, 9300);
    auto etiqueta = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    // Only the calendars write the period: the boxes look locked and take
    // no Tab stop, so that "..." is the evident way.
    auto caja = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        CajaDelPrograma(e);
        return e;
    };
    auto boton = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    Label1 = etiqueta("Label1", QStringLiteral("Desde:"));
    fecha1 = caja("fecha1");
    Command2 = boton("Command2", QStringLiteral("..."));
    Label2 = etiqueta("Label2", QStringLiteral("Hasta:"));
    fecha2 = caja("fecha2");
    Command3 = boton("Command3", QStringLiteral("..."));
    Label3 = etiqueta("Label3", QStringLiteral("Estado:"));
    ComboEstado = new QComboBox(this);
    ComboEstado->setObjectName(QStringLiteral("ComboEstado"));
    ComboEstado->addItems({QStringLiteral("SIN CANCELAR"), QStringLiteral("ANULADA"), QStringLiteral("CANCELADA")});
    Command1 = boton("Command1", QStringLiteral("Buscar"));
    // Must run before the calendars are placed, since they take their position from the date
    // boxes' geometry.
    ColocarPeriodo(top);
    Calendario = new MonthView(this);
    Calendario->setObjectName(QStringLiteral("Calendario"));
    Calendario2 = new MonthView(this);
    Calendario2->setObjectName(QStringLiteral("Calendario2"));
    // Each calendar opens right under its date box, large enough for its
    // day names at this font; the first keeps clear of the second, as both
    // may be open at once.
    for (auto [cal, caja] : {std::pair{Calendario, fecha1}, std::pair{Calendario2, fecha2}})
        cal->setGeometry(caja->x(), std::max(TwipsToPixelsY(calendarTop), caja->geometry().bottom() + 1),
                         std::max(TwipsToPixelsX(2700), cal->sizeHint().width()), std::max(TwipsToPixelsY(2370), cal->sizeHint().height()));
    // Pulls the first calendar left so its right edge stops at the second's left edge, but not
    // past x = 0. For example, with Calendario2 at x 270 and Calendario 200 wide, Calendario's x
    // becomes at most 70.
    Calendario->move(std::max(0, std::min(Calendario->x(), Calendario2->x() - Calendario->width())), Calendario->y());
    Calendario->hide();
    Calendario2->hide();
    connect(Command1, &QPushButton::clicked, this, &frmRepBase::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmRepBase::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmRepBase::Command3_Click);
    connect(Calendario, &MonthView::dateClick, this, &frmRepBase::Calendario_DateClick);
    connect(Calendario2, &MonthView::dateClick, this, &frmRepBase::Calendario2_DateClick);
}

void frmRepBase::ColocarPeriodo(int top)
{
    // The design's places in twips; a label reaches the control after it.
    struct Pieza {
        QWidget* w;
        int left, width, height;
    };
    // A gap is the design distance from one piece's end to the next one's start. Label1 ends at
    // 720, where fecha1 begins, so its gap is 0. fecha1 ends at 2895, 15 twips past Command2's
    // 2880, and the max in colocarFila turns that -15 into 0.
    const Pieza fila[] = {{Label1, 120, 600, 255},    {fecha1, 720, 2175, 285},       {Command2, 2880, 255, 255},
                          {Label2, 3480, 600, 255},   {fecha2, 4080, 2295, 285},      {Command3, 6360, 255, 255},
                          {Label3, 6960, 600, 255},   {ComboEstado, 7560, 2055, 315}, {Command1, 9720, 735, 285}};
    constexpr int n = int(std::size(fila));
    // A caption that does not fit at this font widens its control; the
    // controls after it move right, and the two date boxes, which have room
    // to spare, give back what the row would take past the window's edge.
    int ancho[n];
    for (int i = 0; i < n; ++i) {
        int necesario = 0;
        if (auto* b = qobject_cast<QPushButton*>(fila[i].w))
            necesario = AnchoBoton(b);
        else if (auto* l = qobject_cast<QLabel*>(fila[i].w))
            necesario = l->fontMetrics().horizontalAdvance(l->text()) + TwipsToPixelsX(90);
        else if (auto* c = qobject_cast<QComboBox*>(fila[i].w))
            necesario = c->sizeHint().width();
        ancho[i] = std::max(TwipsToPixelsX(fila[i].width), necesario);
    }
    auto colocarFila = [&] {
        int x = TwipsToPixelsX(fila[0].left);
        for (int i = 0; i < n; ++i) {
            fila[i].w->setGeometry(x, TwipsToPixelsY(top), ancho[i], TwipsToPixelsY(fila[i].height));
            x += ancho[i];
            if (i + 1 < n)
                x += TwipsToPixelsX(std::max(0, fila[i + 1].left - fila[i].left - fila[i].width));
        }
        return x;
    };
    // sobra is how far the row's right end passes a 60-twip margin from the window's right side.
    const int sobra = colocarFila() - (width() - TwipsToPixelsX(60));
    if (sobra > 0) {
        // The two date boxes split the excess, with the first taking the odd pixel. For sobra 7,
        // fecha1 loses 4 and fecha2 loses 3, and then the row is laid out again.
        ancho[1] -= (sobra + 1) / 2;
        ancho[4] -= sobra / 2;
        colocarFila();
    }
}

void frmRepBase::Form_Load()
{
    // Index 0 is SIN CANCELAR, so the first report uses that state.
    ComboEstado->setCurrentIndex(0);
    fecha1->setText(FormatDate(QDate::currentDate()));
    fecha2->setText(FormatDate(QDate::currentDate()));
    // The report is built at once for a period of today only.
    Command1_Click();
}

void frmRepBase::Command1_Click()
{
    // Held for this scope, so the busy cursor stays on through the whole InicializarReporte call.
    const BusyCursor espera;  // a long period takes a while
    // InicializarReporte gets the dates as parsed, so checking them is up to it, as
    // InformeFacturas does with RechazarPeriodo.
    InicializarReporte(ParseDate(fecha1->text()), ParseDate(fecha2->text()));
}

void frmRepBase::Command2_Click()
{
    Calendario->show();
    // raise keeps the calendar above the view and the controls it overlaps, including the other
    // calendar.
    Calendario->raise();
    // The calendar starts at the box's date. The box itself changes only when a day is clicked.
    Calendario->setValue(ParseDate(fecha1->text()));
}

void frmRepBase::Command3_Click()
{
    Calendario2->show();
    Calendario2->raise();
    Calendario2->setValue(ParseDate(fecha2->text()));
}

void frmRepBase::Calendario_DateClick()
{
    // The chosen day goes back to its box in display format, and the calendar closes.
    fecha1->setText(FormatDate(Calendario->value()));
    Calendario->hide();
}

void frmRepBase::Calendario2_DateClick()
{
    fecha2->setText(FormatDate(Calendario2->value()));
    Calendario2->hide();
}

// This displayed text is what goes into the SQL state filter and the headings.
QString frmRepBase::EstadoElegido() const { return ComboEstado->currentText(); }

bool frmRepBase::RechazarPeriodo(const QDate& desde, const QDate& hasta)
{
    // Both dates must be valid. Otherwise the message is shown and true tells the caller to stop.
    if (desde.isValid() && hasta.isValid())
        return false;
    MsgBox(QStringLiteral("Las fechas del período no son válidas: escríbalas como dd/mm/aaaa"), MsgStyle::Exclamation);
    return true;
}

// Month first, as both queries write their # literals: month 3, day 5 gives 03/05 followed by the
// four-digit year.
QString frmRepBase::LiteralFecha(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

void frmRepBase::InformeFacturas(const QDate& desde, const QDate& hasta, const Informe& informe)
{
    if (RechazarPeriodo(desde, hasta))
        return;
    const QString estado = EstadoElegido();
    // between includes both end days.
    gSQL = QStringLiteral("select * from ") + informe.tabla + QStringLiteral(" where fecha between #") + LiteralFecha(desde)
           + QStringLiteral("# and #") + LiteralFecha(hasta) + QStringLiteral("# and codigo_emp = ") + gCodigoEmp
           + QStringLiteral(" and estado = '") + estado + QStringLiteral("'");
    // On failure no file is written and Navigate is not reached, so the view keeps its page.
    if (!AbrirRecordset(gSQL))
        return;
    // AbrirRecordset leaves its result in the shared gRecordset, and rs refers to it for the whole
    // loop.
    ado::Recordset& rs = *gRecordset;
    ArchivoReporte f(informe.archivo);
    // The file's rows and the view's are made of the same texts.
    ReportPage pagina;
    // EscribirReporte runs this body on f. When it returns false the page is not shown.
    const bool ok = EscribirReporte(f, [&] {
        const QString periodo = FormatDate(desde) + QStringLiteral(" - ") + FormatDate(hasta);
        f.Escribir(kCabeceraReporte + QStringLiteral("<BODY><FONT face='Arial'><h2>") + Html(gNombreEmp)
                   + QStringLiteral("</h2><table><tr><td><h3> ") + informe.nombre + QStringLiteral(" (") + periodo
                   + informe.etiquetaEstado + Html(estado) + QStringLiteral("<br><br>"));
        EncabezarPagina(pagina, informe.nombre + QStringLiteral(" (") + periodo + QLatin1Char(')'), estado);
        f.Escribir(QLatin1StringView("    <TABLE align=left border=0 cellPadding=1 cellSpacing=1 style='WIDTH: 650px' width='90%'>"));
        f.Escribir(QStringLiteral(
            " <tr><td><strong>No. Factura</strong></td><td><P align=right><FONT face='Arial'><strong>Valor Neto</strong></FONT></P></td>"
            "<td><P align=right><FONT face='Arial'><strong>Impuesto</strong></FONT></P></td><td><P align=right><FONT face='Arial'>"
            "<strong>Descuento</strong></FONT></P></td><td><P align=right><FONT face='Arial'><strong>Abono</strong></FONT></P></td>"
            "<td><P align=right><FONT face='Arial'><strong>Saldo</strong></FONT></P></td><td><P align=right><FONT face='Arial'>"
            "<strong>Total</strong></FONT></P></td></tr>"));
        // Seven columns: the invoice number, then six amounts, which are flagged true like the
        // amount cells below.
        pagina.beginTable({false, true, true, true, true, true, true});
        QVector<ReportPage::Cell> cabeza{{{{QStringLiteral("No. Factura"), true}}}};
        for (const char* t : {"Valor Neto", "Impuesto", "Descuento", "Abono", "Saldo", "Total"})
            cabeza.append({{{QLatin1String(t), true}}, true});
        pagina.addRow(cabeza);

        // Column positions are looked up by name once, not on every row.
        static const char* const columnas[] = {"valor_neto", "impuesto_total", "descuento", "abono", "saldo", "total"};
        int indices[6];
        for (int i = 0; i < 6; ++i)
            indices[i] = Columna(rs, QLatin1String(columnas[i]));
        const int numero = Columna(rs, QStringLiteral("codigo_fac"));
        // Totals are kept in whole cents, taken from the same values the cells show, so each total
        // equals the sum of its printed column with no floating-point drift over many rows.
        qint64 sumas[6] = {0, 0, 0, 0, 0, 0};
        // The row's six amounts, "$1,200.50", one after the other in one
        // text kept from row to row.
        QString dinero;
        // fin[i] and fin[i + 1] bound cell i inside dinero. For "$1.00$20.50" fin starts 0, 5, 11,
        // and fin[0] stays 0.
        qsizetype fin[7] = {0};
        for (int n = 0; !rs.Eof(); ++n) {
            dinero.resize(0);
            for (int i = 0; i < 6; ++i) {
                const qint64 c = Dinero::De(Monto(rs, indices[i])).centavos();
                dinero += QLatin1Char('$');
                Dinero::DeCentavos(c).AgregarA(dinero);
                fin[i + 1] = dinero.size();
                sumas[i] += c;
            }
            // celda(i) is a view into dinero, so it reads this row's text only until the next
            // row's resize rebuilds it.
            auto celda = [&](int i) { return QStringView(dinero).mid(fin[i], fin[i + 1] - fin[i]); };
            const QString codigo = rs.Fields(numero).Text();
            f.Escribir(QLatin1StringView(" <tr bgcolor="));
            f.Escribir(ColorDeFila(n));
            f.Escribir(QLatin1StringView("><td>"));
            f.Escribir(Html(codigo));
            f.Escribir(QLatin1StringView("</td><td><P align=right><FONT face='Arial'>"));
            for (int i = 0; i < 6; ++i) {
                if (i > 0)
                    f.Escribir(QLatin1StringView("</FONT></P></td><td><P align=right><FONT face='Arial'>"));
                f.Escribir(celda(i));
            }
            f.Escribir(QLatin1StringView("</FONT></P></td></tr>"));
            // Only the invoice code is passed through simplified. The amounts go to the page as
            // the same views written to the file.
            pagina.addTexts({ReportPage::simplified(codigo), celda(0), celda(1), celda(2), celda(3), celda(4), celda(5)},
                            ColorDePagina(n));
            rs.MoveNext();
        }
        f.Escribir(QLatin1StringView("</TABLE><br><Br></td></tr>"));
        // The first label also opens the TOTALES section. The last row (i == 5) closes the totals
        // table and the tables around it.
        static const char* const etiquetas[] = {"<tr><td><br><Br><h3>TOTALES</h3><table><tr><td><strong>Valores Netos:</strong></td>",
                                                "<tr><td><strong>Impuestos:</strong></td>",
                                                "<tr><td><strong>Descuentos:</strong></td>",
                                                "<tr><td><strong>Abonos:</strong></td>",
                                                "<tr><td><strong>Saldos:</strong></td>",
                                                "<tr><td><strong>Totales:</strong></td>"};
        static const char* const rotulos[] = {"Valores Netos:", "Impuestos:", "Descuentos:", "Abonos:", "Saldos:", "Totales:"};
        pagina.addLine({{QStringLiteral("TOTALES")}}, ReportPage::Heading);
        pagina.beginTable();
        for (int i = 0; i < 6; ++i) {
            const QString suma = QLatin1Char('$') + Dinero::DeCentavos(sumas[i]).Texto();
            f.Escribir(QLatin1String(etiquetas[i]) + QStringLiteral("<td><P align=right><FONT face='Arial'>") + suma
                       + (i < 5 ? QStringLiteral("</FONT></P></td></tr>")
                                : QStringLiteral("</FONT></P></td></tr></tr></table></td></tr></table>")));
            pagina.addRow({{{{QLatin1String(rotulos[i]), true}}}, {{{suma}}, true}});
        }
        f.Escribir(QStringLiteral("</FONT><br>") + kPieReporte);
        CerrarPagina(pagina);
        return true;
    });
    if (!ok)
        return;
    // The page is handed over by move, and pagina is not used after this.
    web->Navigate(f.ruta(), std::move(pagina));
}
