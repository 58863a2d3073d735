/*
 * Shared helpers for report tests. empezar points the program at an emptied temporary folder and
 * installs message and web capture; terminar closes report windows and uninstalls the two in
 * reverse order, so the two calls bracket each test. firmar sets the signed-in company and user
 * globals that reports print. cliente and guardarFactura write rows with raw SQL. ruta, existe,
 * bytes and texto read the files a report leaves in CarpetaReportes(). textosEnteros checks that
 * the visible direct children of a window show their texts whole, and foto saves a picture of a
 * window on request.
 */
#include "Reportes.h"

namespace rep {

void empezar(const QTemporaryDir& dir)
{
    // A failed QVERIFY returns from this helper only, so the caller's test goes on running.
    QVERIFY(dir.isValid());
    SetAppPath(dir.path());
    // Removing and recreating leaves the folder present but empty, so files from an earlier test
    // cannot be read as new output.
    QDir(dir.path()).removeRecursively();
    QDir().mkpath(dir.path());
    msgtest::install();
    webtest::install();
}

void terminar()
{
    // Only report windows are closed; other top-level windows stay open.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<fReporteBase*>(w))
            CerrarVentana(w);
    webtest::uninstall();
    msgtest::uninstall();
    SetAppPath(QString());
}

void firmar()
{
    gCodigoEmp = QStringLiteral("1");
    gCodigoUsu = QStringLiteral("1");
    gNombreEmp = QStringLiteral("FERRETERIA LA LLAVE");
    gIdentificacionEmp = QStringLiteral("RNC 1-01-12345-6");
    gDireccionEmp = QStringLiteral("C/ Duarte 12");
    gRegimenEmp = QStringLiteral("Régimen Ordinario");
    for (int i = 1; i <= 6; ++i)
        gPieFactura[i].clear();
    gPieFactura[1] = QStringLiteral("Gracias");
    gPieFactura[2] = QStringLiteral("Vuelva pronto");
    gNombreUsu = QStringLiteral("MARIA");
    gPuertoCOM = QStringLiteral("1");
    gPuertoLPT = QStringLiteral("LPT1");
}

void cliente(const teststore::Target& t, const QString& codigo, const QString& nombre, const QString& ident, const QString& tel)
{
    // The four values go into quoted text columns exactly as given.
    teststore::execRaw(t, QStringLiteral("INSERT INTO CLIENTES (codigo_cli, nombre_cli, identificacion_cli, telefono_cli) "
                                         "VALUES ('%1', '%2', '%3', '%4')")
                              .arg(codigo, nombre, ident, tel));
}

// 17 significant digits give back the same double when read: 0.1 becomes "0.10000000000000001".
QString num(double v) { return QString::number(v, 'g', 17); }

void guardarFactura(const teststore::Target& t, bool venta, const Cabecera& c, const QList<Linea>& lineas)
{
    // venta picks Ventas with codigo_cli, and otherwise Compras with codigo_prov.
    const QString tabla = venta ? QStringLiteral("Ventas") : QStringLiteral("Compras");
    const QString tercero = venta ? QStringLiteral("codigo_cli") : QStringLiteral("codigo_prov");
    // Each arg call fills the lowest-numbered placeholders still left. %14 and %16 have no quotes,
    // so c.vence and c.ncf go in as SQL expressions. The user is always '1' and notas always
    // empty.
    teststore::execRaw(t, QStringLiteral("INSERT INTO %1 (codigo_fac, %2, fecha, forma_pago, valor_neto, impuesto_total, descuento, "
                                         "abono, saldo, total, notas, Estado, fecha_vencimiento, codigo_emp, codigo_usu, ncf) "
                                         "VALUES (%3, '%4', '%5', '%6', %7, %8, %9, %10, %11, %12, '', '%13', %14, %15, '1', %16)")
                              .arg(tabla, tercero)
                              .arg(c.numero)
                              .arg(c.tercero, c.fecha, c.forma, num(c.neto), num(c.impuesto), num(c.descuento), num(c.abono),
                                   num(c.saldo))
                              .arg(num(c.total), c.estado, c.vence)
                              .arg(c.empresa)
                              .arg(c.ncf));
    const QString det = venta ? QStringLiteral("Detalles_FacVen") : QStringLiteral("Detalles_FacCom");
    // One detail row per line, under the invoice's number and company, with precio_compra_det 0.
    for (const Linea& l : lineas)
        teststore::execRaw(t,
                           QStringLiteral(
                               "INSERT INTO %1 (codigo_fac, codigo_emp, codigo_art, descripcion_art, cantidad, "
                               "valor_unitario, impuesto, SubTotal, precio_compra_det) VALUES (%2, %3, '%4', '%5', %6, %7, %8, %9, 0)")
                               .arg(det)
                               .arg(c.numero)
                               .arg(c.empresa)
                               .arg(l.art, l.desc)
                               .arg(l.cantidad)
                               .arg(num(l.unitario))
                               .arg(l.impuesto)
                               .arg(num(l.subtotal)));
}

QString ruta(const QString& archivo) { return QDir(CarpetaReportes()).filePath(archivo); }

bool existe(const QString& archivo) { return QFile::exists(ruta(archivo)); }

QByteArray bytes(const QString& archivo)
{
    QFile f(ruta(archivo));
    // A missing or unreadable file gives an empty array, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Latin-1 maps each byte to one character, so any bytes decode.
QString texto(const QString& archivo) { return QString::fromLatin1(bytes(archivo)); }

void textosEnteros(QWidget& w)
{
    const QList<QWidget*> hijos = w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* c : hijos) {
        // Only direct children visible within w are checked; hidden ones take no part in overlaps.
        if (!c->isVisibleTo(&w))
            continue;
        const QString nombre = c->objectName();
        if (auto* b = qobject_cast<QPushButton*>(c)) {
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = b->text();
            // The room for a button's text is the style's contents rect. The '&' is removed
            // because it marks a shortcut and is not drawn.
            const int cabe = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width();
            QString texto = b->text();
            texto.remove(QLatin1Char('&'));
            const int ancho = b->fontMetrics().horizontalAdvance(texto);
            QVERIFY2(ancho <= cabe, qPrintable(QStringLiteral("%1 \"%2\": %3 > %4").arg(nombre, texto).arg(ancho).arg(cabe)));
        } else if (auto* l = qobject_cast<QLabel*>(c)) {
            // A wrapped label must fit its text by height; any other label must fit it by width.
            // The rect is then narrowed to the drawn text, so only the text, not the empty part of
            // the label, counts for overlaps.
            QRect texto = l->contentsRect().translated(l->pos());
            if (l->wordWrap()) {
                const int alto = l->heightForWidth(l->width());
                QVERIFY2(alto <= l->height(), qPrintable(QStringLiteral("%1: %2 > %3").arg(nombre).arg(alto).arg(l->height())));
            } else {
                const int ancho = l->fontMetrics().horizontalAdvance(l->text());
                QVERIFY2(ancho <= texto.width(), qPrintable(QStringLiteral("%1: %2 > %3").arg(nombre).arg(ancho).arg(texto.width())));
                texto.setWidth(ancho);
            }
            for (QWidget* otro : hijos)
                if (otro != c && otro->isVisibleTo(&w))
                    QVERIFY2(!otro->geometry().intersects(texto),
                             qPrintable(nombre + QStringLiteral(" runs into ") + otro->objectName()));
        } else if (auto* cb = qobject_cast<QComboBox*>(c)) {
            // A combo box narrower than its size hint fails.
            QVERIFY2(cb->sizeHint().width() <= cb->width(), qPrintable(nombre));
        } else if (auto* cal = qobject_cast<QCalendarWidget*>(c)) {
            // Below its size hint the day names shrink to "...".
            QVERIFY2(cal->sizeHint().width() <= cal->width() && cal->sizeHint().height() <= cal->height(), qPrintable(nombre));
            // Calendars are checked only against other calendars.
            for (QWidget* otro : hijos)
                if (otro != c && otro->isVisibleTo(&w) && qobject_cast<QCalendarWidget*>(otro))
                    QVERIFY2(!otro->geometry().intersects(cal->geometry()),
                             qPrintable(nombre + QStringLiteral(" covers ") + otro->objectName()));
        }
    }
}

void foto(QWidget& w, const QString& nombre)
{
    // Without TARVIK_FOTOS, nothing is shown and nothing is saved.
    const QString dir = qEnvironmentVariable("TARVIK_FOTOS");
    if (dir.isEmpty())
        return;
    w.show();
    // Events run once after show, so the window is laid out before it is grabbed.
    QApplication::processEvents();
    w.grab().save(dir + "/" + nombre + ".png");
}

}  // namespace rep
