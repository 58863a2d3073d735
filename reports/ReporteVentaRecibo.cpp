/*
 * Builds a sale receipt as an HTML file from one invoice's sale and detail rows, shows it in the
 * form's browser view, and prints it. The constructor hooks enPantalla into the view and sizes two
 * notices that name the ports typed at sign-in. InicializarReporte writes the file and navigates
 * the view to it. bImprimir_Click prints whatever page the view holds, sends the raw printer codes
 * to the receipt port, and gathers every failure into one message.
 */
#include "ReporteVentaRecibo.h"

#include "Twips.h"
#include "WebBrowser.h"
#include "mFuncionesCajas.h"
#include "mPuertos.h"
#include "mReportes.h"
#include "msgbox.h"

#include <QLabel>

namespace {

// enPantalla searches for these exact strings, so the written file and the screen filter match
// only because both use these constants; edit a tag here and the filter follows it.
const QString kTablaCabecera = QStringLiteral("<TABLE align=left border=0 cellPadding=1 cellSpacing=1 style='HEIGHT: 77px; WIDTH: 225px' width='50%'>");
// The run of line breaks keeps the lines table below the floating header in the file; on screen it
// becomes a single break.
const QString kFinCabecera = QStringLiteral("</TD></TR></TABLE><BR><BR><BR><BR><BR><BR><BR><BR><BR>");
const QString kTablaLineas = QStringLiteral("<TABLE border=0 cellPadding=1 cellSpacing=1 style='HEIGHT: 2px; WIDTH: 225px' width='75%'>");
const QString kTablaTotales = QStringLiteral("<TABLE border=0 cellPadding=1 cellSpacing=1 style='HEIGHT: 94px; LEFT: 10px; TOP: 311px; WIDTH: 225px' width='75%'>");
const QString kTablaPie = QStringLiteral("<TABLE border=0 cellPadding=1 cellSpacing=1 width='75%' style='HEIGHT: 54px; WIDTH: 225px'>");

// The page as the view lays it out: every table in the receipt's column of
// 225 pixels, as its style asks, and the lines right below the header. The
// file is written for a browser that sizes the tables by the window and
// floats the header beside the line breaks that follow it.
QString enPantalla(QString html)
{
    // A fixed width attribute takes the place of the style and percentage sizes, so each table
    // keeps the 225-pixel column.
    const QString columna = QStringLiteral("<TABLE border=0 cellPadding=1 cellSpacing=1 width=225>");
    html.replace(kTablaCabecera, columna);
    html.replace(kFinCabecera, QStringLiteral("</TD></TR></TABLE><BR>"));
    // The three remaining tables get the same fixed column as the header.
    for (const QString& t : {kTablaLineas, kTablaTotales, kTablaPie})
        html.replace(t, columna);
    return html;
}

}  // namespace

ReporteVentaRecibo::ReporteVentaRecibo()
    : fReporteBase(QStringLiteral("ReporteVentaRecibo"), QStringLiteral("Vista Previa de Recibo de Caja"), 4230, 7260, true)
{
    Colocar(15, 15, 4170, 6750, 6825, 30, 975, 1140, 2160, 3195);
    // Every page this view shows passes through enPantalla first.
    web->SetPageFilter(enPantalla);
    // The starting text is replaced just below by text that uses gPuertoLPT and gPuertoCOM.
    lpuertolpt = new QLabel(QStringLiteral("La Impresora de Recibos debe estar conectada en LPT1"), this);
    lpuertolpt->setObjectName(QStringLiteral("lpuertolpt"));
    lpuertocom = new QLabel(QStringLiteral("El Pole Display debe estar conectado en el Puerto COM1"), this);
    lpuertocom->setObjectName(QStringLiteral("lpuertocom"));
    // Load: the notices follow the ports typed at sign-in.
    lpuertolpt->setText(QStringLiteral("La Impresora de Recibos debe estar conectada en ") + gPuertoLPT);
    // A display typed as a device path is named by it, a number n as COM n.
    const QString pole = gPuertoCOM.trimmed();
    // For example, " /dev/ttyS0" trims to a path and is shown as typed, while "1" gives "Puerto
    // COM1".
    lpuertocom->setText(pole.startsWith(QLatin1Char('/'))
                            ? QStringLiteral("El Pole Display debe estar conectado en ") + pole
                            : QStringLiteral("El Pole Display debe estar conectado en el Puerto COM") + gPuertoCOM);
    // The notices are wider than the receipt's window at most fonts: each
    // wraps within it, and the window grows to show them whole.
    const int margen = TwipsToPixelsX(30);
    // The notices stack from 7230 twips down, and each one starts a pixel below the bottom of the
    // one before.
    int top = TwipsToPixelsY(7230);
    for (QLabel* l : {lpuertolpt, lpuertocom}) {
        l->setWordWrap(true);
        const int ancho = width() - 2 * margen;
        // heightForWidth gives the wrapped height at this width, so a notice too long for one line
        // gets room for two or more.
        l->setGeometry(margen, top, ancho, l->heightForWidth(ancho));
        top = l->geometry().bottom() + 1;
    }
    // Only the height changes: it ends at the last notice's bottom plus one margin.
    setFixedSize(width(), top + margen);
}

QByteArray ReporteVentaRecibo::CodigosImpresora()
{
    // sizeof counts every byte, including the zero inside the table, which a constructor that
    // reads up to a terminator would stop at.
    static const char codes[] = {27, 112, 0, 25, char(250), 13, 10, 29, 86, 48, 13, 10};
    return QByteArray(codes, sizeof codes);
}

void ReporteVentaRecibo::bImprimir_Click()
{
    web->setFocus();
    // No printer or no port still lets the other steps run. The clerk hears
    // once of what went wrong: a page that no printer took, and a port that
    // names no device (once per session).
    const Impresion impresion = web->Print(false);
    const serialport::PortKind puerto = EnviarAPuerto(Aparato::Impresora, CodigosImpresora());
    QStringList avisos{AvisoNoImpreso(QStringLiteral("El recibo"), impresion, web->PrintTarget(), true),
                       AvisoPuerto(Aparato::Impresora, puerto, impresion == Impresion::Hecha)};
    // Notices with nothing to say are dropped; when none remain, no message box appears.
    avisos.removeAll(QString());
    if (!avisos.isEmpty())
        MsgBox(avisos.join(QStringLiteral("\n\n")), MsgStyle::Exclamation);
}

void ReporteVentaRecibo::InicializarReporte(const QString& numeroPasado)
{
    // A rejected number ends here, before any query runs.
    if (RechazarNumeroFactura(numeroPasado))
        return;
    // The trimmed number is used both in the query and in the printed heading.
    const QString numero = numeroPasado.trimmed();
    if (!AbrirVentaConDetalle(QStringLiteral("Select clientes.nombre_cli, clientes.telefono_cli, ventas.*, detalles_facven.*"), numero))
        return;
    // The opened rows are read from gRecordset for the rest of the method.
    ado::Recordset& rs = *gRecordset;
    ArchivoReporte f(QStringLiteral("ReporteVentaRecibo.htm"));
    const QString fila = QStringLiteral("  <TR><TD><FONT face='MS Sans Serif' size=1>");
    const QString finFila = QStringLiteral("</FONT></TD></TR>");
    // The view navigates only when EscribirReporte reports success; on failure the earlier page
    // stays.
    const bool ok = EscribirReporte(f, [&] {
        f.Escribir(kCabeceraReporte);
        f.Escribir(QStringLiteral("<BODY>"));
        f.Escribir(kTablaCabecera);
        for (const QString& v : {gNombreEmp, gIdentificacionEmp, gDireccionEmp, gRegimenEmp})
            f.Escribir(fila + Html(v) + finFila);
        f.Escribir(fila + QStringLiteral("Fecha: ") + Valor(rs, "fecha") + finFila);
        f.Escribir(fila + QStringLiteral("Vencimiento: ") + Valor(rs, "fecha_vencimiento") + finFila);
        f.Escribir(fila + QStringLiteral("Forma de Pago: ") + Valor(rs, "forma_pago") + finFila);
        f.Escribir(fila + QStringLiteral("Cliente: ") + Valor(rs, "nombre_cli") + QStringLiteral("&nbsp;&nbsp;   ") + Valor(rs, "telefono_cli")
                   + finFila);
        f.Escribir(QStringLiteral("  <TR><TD><FONT face='MS Sans Serif' size=1><FONT face='MS Sans Serif' size=1>FACTURA DE VENTA Nro. ")
                   + Html(gCodigoEmp) + QStringLiteral(" - ") + numero + QStringLiteral("</FONT></FONT>"));
        const QString ncf = rs.Fields("ncf").Text();
        // The NCF line is written only when the field holds more than blanks.
        if (!ncf.trimmed().isEmpty())
            f.Escribir(QStringLiteral("  <br><FONT face='MS Sans Serif' size=1>NCF: ") + Html(ncf) + QStringLiteral("</FONT>"));
        f.Escribir(kFinCabecera);
        f.Escribir(kTablaLineas);
        f.Escribir(QStringLiteral("  <TR><TD><FONT face='MS Sans Serif' size=1>Cant</FONT></TD>"));
        f.Escribir(QStringLiteral("    <TD><FONT face='MS Sans Serif' size=1>Descripción</FONT></TD>"));
        f.Escribir(QStringLiteral("    <TD><FONT face='MS Sans Serif' size=1>SubTotal</FONT></TD></TR>"));
        // Starts at the first row so that every detail line is written once.
        rs.MoveFirst();
        while (!rs.Eof()) {
            f.Escribir(QStringLiteral("  <TR><TD><P align=left><FONT face='MS Sans Serif' size=1>") + Valor(rs, "cantidad")
                       + QStringLiteral("</FONT></P></TD>"));
            f.Escribir(QStringLiteral("    <TD><FONT face='MS Sans Serif' size=1>") + Valor(rs, "descripcion_art") + QStringLiteral("</FONT></TD>"));
            f.Escribir(QStringLiteral("    <TD><P align=right><FONT face='MS Sans Serif' size=1>") + Valor(rs, "subtotal")
                       + QStringLiteral("</FONT></P></TD></TR>"));
            rs.MoveNext();
        }
        // The loop leaves the recordset at Eof, so it goes back to the first row before the totals
        // are read; the totals are taken from that row.
        rs.MoveFirst();
        f.Escribir(QStringLiteral("</TABLE><br><br>"));
        f.Escribir(kTablaTotales);
        struct Total {
            const char* etiqueta;
            const char* columna;
        };
        for (const Total& t : {Total{"Valor Neto", "valor_neto"}, Total{"Impuesto Total", "impuesto_total"}, Total{"Descuento", "descuento"},
                               Total{"Abono", "abono"}, Total{"Saldo", "saldo"}, Total{"Total", "total"}}) {
            f.Escribir(QStringLiteral("  <TR><TD><P align=right><FONT face='MS Sans Serif' size=1>") + QLatin1String(t.etiqueta)
                       + QStringLiteral("</FONT></P></TD>"));
            f.Escribir(QStringLiteral("    <TD><P align=right><FONT face='MS Sans Serif' size=2>") + Valor(rs, QLatin1String(t.columna))
                       + QStringLiteral("</FONT></P></TD></TR>"));
        }
        f.Escribir(QStringLiteral("</TABLE><br><br>"));
        f.Escribir(kTablaPie);
        // The footer uses entries 1 through 6 of gPieFactura, one centred row each.
        for (int i = 1; i <= 6; ++i)
            f.Escribir(QStringLiteral("  <TR><TD><P align=center><FONT face='MS Sans Serif' size=1>") + Html(gPieFactura[i])
                       + QStringLiteral("</FONT></P></TD></TR>"));
        f.Escribir(QStringLiteral("</TABLE>"));
        f.Escribir(QStringLiteral("</BODY></HTML>"));
        return true;
    });
    if (!ok)
        return;
    // The view loads the file from its path, and enPantalla adjusts it for the screen.
    web->Navigate(f.ruta());
}
