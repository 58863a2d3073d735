/*
 * Writes report pages to files under the Reportes folder and supplies the pieces every report
 * shares. ArchivoReporte turns text into single-byte output in a 64 KiB buffer and sends it
 * through a QSaveFile, so the old report is replaced only when Cerrar commits. The calls go in
 * order: Crear first, Escribir any number of times, then Cerrar or Descartar. EscribirReporte runs
 * that sequence under Trap and drops the new file on any failure or refusal. Html prepares stored
 * text for those single-byte pages, and Valor, Columna and Monto read the current row of a
 * recordset. The rest build the view's page head and foot, the joined sales query and the
 * print-failure notice.
 */
#include "mReportes.h"

#include "AppPath.h"
#include "ReportView.h"
#include "WebBrowser.h"
#include "adodb.h"
#include "mFuncionesCajas.h"
#include "textfmt.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace {
// The size of each write of a report file.
constexpr qsizetype kPieza = 1 << 16;
}  // namespace

const QString kCabeceraReporte = QStringLiteral("<HTML><HEAD><META NAME='GENERATOR' Content='Microsoft Visual Studio 6.0'></HEAD>");
const QString kPieReporte = QStringLiteral("<FONT face='Arial' size='1'>Tarvik 1.0 <br> </FONT></BODY></HTML>");

// Worked out anew on each call from AppPath(), so the file paths and the folder check in Crear
// agree on one path.
QString CarpetaReportes() { return QDir(AppPath()).filePath(QStringLiteral("Reportes")); }

// ruta_ is declared before file_, so it is already built when file_ takes it; swapping the two
// members would hand QSaveFile an empty name.
ArchivoReporte::ArchivoReporte(const QString& nombre) : ruta_(QDir(CarpetaReportes()).filePath(nombre)), file_(ruta_) {}

// After Cerrar the save file is closed, so only an unfinished run is cancelled here.
ArchivoReporte::~ArchivoReporte() { Descartar(); }

void ArchivoReporte::fallar() const
{
    throw ado::Error{ado::err::PathFileAccess, QStringLiteral("Error de acceso a la ruta o el archivo: ") + ruta_};
}

// Descartar runs first, so calling Crear again drops any half-written file and buffered bytes
// before starting over. The extra 4096 bytes leave room for a piece that carries the buffer past
// kPieza before vaciar runs.
void ArchivoReporte::Crear()
{
    Descartar();
    pendiente_.reserve(kPieza + 4096);
    // QSaveFile writes to a temporary file in the target's folder, so opening fails when that
    // folder is missing.
    if (file_.open(QIODevice::WriteOnly))
        return;
    // A new installation has no folder yet: make it once, for the owner
    // alone, and try again.
    if (!QFileInfo::exists(CarpetaReportes())) {
        // Only the last part of the path, Reportes, is made under AppPath(); if AppPath() itself
        // is missing, mkdir fails and the error names the folder.
        if (!QDir(AppPath()).mkdir(QFileInfo(CarpetaReportes()).fileName(),
                                   QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
            throw ado::Error{ado::err::PathNotFound, QStringLiteral("No se encontró la ruta de acceso: ") + CarpetaReportes()};
        if (file_.open(QIODevice::WriteOnly))
            return;
    }
    // Reached when the folder exists but the file still cannot be opened.
    fallar();
}

// The buffer is emptied even when the write falls short, so the error is raised once and the same
// bytes are not sent again.
void ArchivoReporte::vaciar()
{
    // The buffer keeps its room for the next pieces.
    const bool ok = file_.write(pendiente_) == pendiente_.size();
    pendiente_.resize(0);
    if (!ok)
        fallar();
}

void ArchivoReporte::Escribir(const QString& pieza) { Escribir(QStringView(pieza)); }

// Each UTF-16 unit becomes one byte: codes below 256 stay as they are, all others become '?'. For
// example, "café" gives 4 bytes with é as 0xE9, "€" gives '?', and a surrogate pair gives two.
// Html() is what turns such characters into references beforehand.
void ArchivoReporte::Escribir(QStringView pieza)
{
    // Writing before Crear or after Cerrar raises the file error instead of buffering text that
    // would never be written.
    if (!file_.isOpen())
        fallar();
    // As toLatin1() has it, without a copy of its own.
    const qsizetype n = pendiente_.size();
    pendiente_.resize(n + pieza.size());
    char* out = pendiente_.data() + n;
    for (QChar c : pieza)
        *out++ = c.unicode() < 256 ? char(c.unicode()) : '?';
    // Flushing at 65536 bytes or more keeps the buffer near one piece past the threshold.
    if (pendiente_.size() >= kPieza)
        vaciar();
}

void ArchivoReporte::Escribir(QLatin1StringView pieza)
{
    if (!file_.isOpen())
        fallar();
    pendiente_.append(pieza.data(), pieza.size());
    if (pendiente_.size() >= kPieza)
        vaciar();
}

// commit moves the temporary file over the old report. A second Cerrar fails, because the first
// commit closed the file.
void ArchivoReporte::Cerrar()
{
    if (!file_.isOpen())
        fallar();
    vaciar();
    if (!file_.commit())
        fallar();
}

// With nothing open this only empties the buffer, so the destructor and EscribirReporte can both
// call it.
void ArchivoReporte::Descartar()
{
    pendiente_.resize(0);
    if (file_.isOpen()) {
        file_.cancelWriting();
        file_.commit();  // after the cancel: removes the new file
    }
}

// Text comes back untouched when it is plain ASCII without &, <, > or ", which is the common case.
// Otherwise toHtmlEscaped handles the markup and only characters above 255 become references. For
// example, "Peña & hijos" gives "Peña &amp; hijos" with ñ kept for Escribir's single byte, and "€"
// gives "&#8364;".
QString Html(const QString& texto)
{
    // Most values (numbers, codes, plain names) need nothing.
    bool llano = true;
    for (QChar c : texto)
        if (c.unicode() >= 0x80 || c == QLatin1Char('&') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('"')) {
            llano = false;
            break;
        }
    if (llano)
        return texto;
    const QString marcado = texto.toHtmlEscaped();
    // Past the code page a character goes as its number (a pair of
    // surrogates as one).
    QString out;
    out.reserve(marcado.size());
    for (char32_t c : marcado.toUcs4()) {
        if (c < 256)
            out += QChar(char16_t(c));
        else
            out += QStringLiteral("&#%1;").arg(quint32(c));
    }
    return out;
}

QString Valor(ado::Recordset& rs, const QString& columna) { return Html(rs.Fields(columna).Text()); }

// The index is looked up once, so a row loop can use the int overload of Monto.
int Columna(ado::Recordset& rs, const QString& nombre)
{
    const int i = rs.fieldIndex(nombre);
    if (i < 0)
        rs.Fields(nombre);  // fails with the collection's message
    return i;
}

double Monto(ado::Recordset& rs, const QString& columna) { return Monto(rs, Columna(rs, columna)); }

double Monto(ado::Recordset& rs, int columna)
{
    // One read of the value: a long report reads millions.
    const QVariant v = rs.Fields(columna).Value();
    if (!v.isValid() || v.isNull())
        throw ado::Error{ado::err::InvalidNull, QStringLiteral("Uso no válido de Null")};
    return v.typeId() == QMetaType::Double ? v.toDouble() : rs.Fields(columna).toDouble();
}

// Accepts 1 to 18 digits after trimming. " 0042 " passes and returns false, while "", "12 3" or
// "12a" set the error, show it through ControlErrores and return true.
bool RechazarNumeroFactura(const QString& numero)
{
    const QString n = numero.trimmed();
    bool digits = !n.isEmpty() && n.size() <= 18;
    for (QChar c : n)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (digits)
        return false;
    Err.Set(ado::err::Mismatch, QStringLiteral("No coinciden los tipos: el número de factura '%1' no es un número").arg(n));
    ControlErrores();
    return true;
}

// hecho stays false both when cuerpo gives up and when anything throws before it returns, so
// either case drops the new file; Cerrar runs only after a complete body. The result is true only
// when nothing threw and cuerpo finished.
bool EscribirReporte(ArchivoReporte& f, const std::function<bool()>& cuerpo)
{
    bool hecho = false;
    const bool ok = Trap([&] {
        f.Crear();
        hecho = cuerpo();
        if (hecho)
            f.Cerrar();
    });
    if (!hecho)
        f.Descartar();
    if (!ok)
        ControlErrores();
    return ok && hecho;
}

// Row 0 is grey, row 1 white, row 2 grey again.
QString ColorDeFila(int n) { return n % 2 == 0 ? QStringLiteral("BBBBBB") : QStringLiteral("white"); }

QColor ColorDePagina(int n)
{
    static const QColor gris(0xBB, 0xBB, 0xBB), blanco(Qt::white);
    return n % 2 == 0 ? gris : blanco;
}

void EncabezarPagina(ReportPage& pagina, const QString& titulo, const QString& estado)
{
    pagina.addLine({{ReportPage::simplified(gNombreEmp)}}, ReportPage::Title);
    pagina.addLine({{titulo}}, ReportPage::Heading);
    const QString e = ReportPage::simplified(estado);
    // A space precedes the state only when there is one, so an empty state leaves the bare label.
    pagina.addLine({{QStringLiteral("Estado:"), true}, {e.isEmpty() ? e : QLatin1Char(' ') + e}});
}

void CerrarPagina(ReportPage& pagina) { pagina.addLine({{QStringLiteral("Tarvik 1.0")}}, ReportPage::Small); }

// The query is kept in gSQL, and numero is joined in as written, unquoted, so callers check it
// with RechazarNumeroFactura first. gCodigoEmp limits the rows to the session company.
bool AbrirVentaConDetalle(const QString& seleccion, const QString& numero)
{
    gSQL = seleccion + QStringLiteral(" From clientes, ventas, detalles_facven") + QStringLiteral(" Where clientes.codigo_cli = ventas.codigo_cli")
           + QStringLiteral(" And ventas.codigo_fac = detalles_facven.codigo_fac") + QStringLiteral(" And ventas.codigo_fac = ") + numero
           + QStringLiteral(" And ventas.codigo_emp = detalles_facven.codigo_emp") + QStringLiteral(" And ventas.codigo_emp = ")
           + gCodigoEmp;
    return AbrirRecordset(gSQL);
}

QString AvisoNoImpreso(const QString& que, Impresion r, const QString& destino, bool sinDialogo)
{
    QString causa, remedio;
    // Finished, cancelled or pageless prints give "", so the caller shows nothing.
    switch (r) {
    case Impresion::Hecha:
    case Impresion::Cancelada:
    case Impresion::SinPagina:
        return QString();
    case Impresion::SinImpresora:
        causa = QStringLiteral("este equipo no tiene una impresora predeterminada");
        remedio = QStringLiteral("Instale la impresora, o elija la predeterminada, en la configuración de impresoras del "
                                 "sistema y presione «Imprimir» otra vez.");
        break;
    case Impresion::Rechazada:
        causa = QStringLiteral("la impresora «") + destino + QStringLiteral("» está detenida o no aceptó la página");
        remedio = QStringLiteral("Revise que esté encendida, conectada y habilitada en la configuración de impresoras del "
                                 "sistema, o elija otra")
                  + (sinDialogo ? QStringLiteral(" como predeterminada") : QString())
                  + QStringLiteral(", y presione «Imprimir» otra vez.");
        break;
    case Impresion::ArchivoNoEscrito:
        // A file that could not be written returns here, without the default-printer note added
        // below.
        return que + QStringLiteral(" no se imprimió: no se pudo escribir el archivo «") + destino
               + QStringLiteral("». Elija otra carpeta u otro nombre y presione «Imprimir» otra vez.");
    }
    // For example, "El recibo" with SinImpresora and sinDialogo gives the cause, the remedy and
    // then the note about the invoice preview.
    QString aviso = que + QStringLiteral(" no se imprimió: ") + causa + QStringLiteral(". ") + remedio;
    // The receipt prints without a dialog; the invoice preview's has one,
    // with the printers and printing to a PDF file.
    if (sinDialogo)
        aviso += QStringLiteral(" Mientras tanto, «Imprimir» en la vista previa de la factura de la venta deja elegir otra "
                                "impresora o imprimirla en un archivo PDF.");
    return aviso;
}
