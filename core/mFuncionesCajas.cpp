/*
 * Links a window's array of boxes to the save and check rules. It reads the boxes as optional
 * texts, fits each box to its column using the connection's catalog, and names the first refused
 * value by its label. Box i stands for column primera + i throughout. An absent box stays an empty
 * slot, so the indices keep lining up.
 */
#include "mFuncionesCajas.h"

#include "KeyFilter.h"
#include "adocatalog.h"
#include "msgbox.h"

#include <QLabel>
#include <QLineEdit>

ValoresCajas LeerCajas(const BoxArray& txt)
{
    ValoresCajas v;
    v.reserve(txt.size());
    for (const QWidget* box : txt)
        v.append(box ? std::optional<QString>(BoxText(box)) : std::nullopt);
    return v;
}

bool DatosActualizados(const BoxArray& txt, const QString& source, qint32 modo, const FilaCargada& cargada)
{
    return DatosActualizados(LeerCajas(txt), source, modo, cargada);
}

namespace {
// Null when there is no connection or the catalog does not know the table.
const ado::TableInfo* Tabla(const QString& tabla) { return gConexion ? gConexion->catalog().table(tabla) : nullptr; }

// What a box of a number, money or date column lets through.
KeyMap TeclasDeColumna(ado::Kind kind)
{
    // Left null for Integer, so only digits pass.
    QChar otro;
    switch (kind) {
    case ado::Kind::Integer:
        break;
    case ado::Kind::Money:
        otro = QLatin1Char('.');
        break;
    case ado::Kind::Date:
        otro = QLatin1Char('/');
        break;
    case ado::Kind::Text:
    case ado::Kind::AutoNumber:
        // No map for text columns, so AjustarCajas falls back to filtroDeTexto.
        return {};
    }
    // A key code is returned unchanged to accept it and as 0 to refuse it. For Money, '7' and '.'
    // pass and ',' becomes 0.
    return [otro](int code) { return (code >= '0' && code <= '9') || (!otro.isNull() && code == otro.unicode()) ? code : 0; };
}
}  // namespace

void AjustarCajas(const BoxArray& cajas, const QString& tabla, int primera, const std::function<void(int, QWidget*)>& filtroDeTexto)
{
    // What one store accepts the other does too: the limits are the store's.
    const ado::TableInfo* t = Tabla(tabla);
    for (int i = 0; i < cajas.size(); ++i) {
        if (!cajas[i])
            continue;
        const int c = primera + i;
        // No column when the table is unknown or the box lies past the table's last column.
        const ado::ColumnInfo* columna = t && c < t->columns.size() ? &t->columns[c] : nullptr;
        // A box that already has a key filter keeps it; column or text filters go only on boxes
        // without one.
        if (!HasKeyFilter(cajas[i])) {
            if (const KeyMap teclas = columna ? TeclasDeColumna(columna->kind) : KeyMap())
                InstallKeyFilter(cajas[i], teclas);
            else if (filtroDeTexto)
                filtroDeTexto(i, cajas[i]);
        }
        // Applied to every present box, with or without a key filter.
        KeepControlsOut(cajas[i]);
        auto* linea = qobject_cast<QLineEdit*>(cajas[i]);
        if (linea && columna && columna->maxChars > 0)
            linea->setMaxLength(qMin(linea->maxLength(), columna->maxChars));
    }
}

QString RotuloDeCaja(const QWidget* box)
{
    if (!box)
        return QString();
    // Searches the whole window for the first label whose buddy is this box.
    for (const QLabel* l : box->window()->findChildren<QLabel*>()) {
        if (l->buddy() != box)
            continue;
        QString r = l->text();
        // Drops access-key ampersands, so "&Código" becomes "Código".
        r.remove(QLatin1Char('&'));
        // "Aplicar Impuesto del :             %": the sign after the box goes too.
        while (!r.isEmpty() && (r.back().isSpace() || r.back() == QLatin1Char(':') || r.back() == QLatin1Char('%')))
            r.chop(1);
        return r.trimmed();
    }
    // A box without a buddy label is named by its object name.
    return box->objectName();
}

bool CajasValidas(const BoxArray& cajas, const QString& tabla, const QStringList& cargado, int primera, const LimitesCajas& limites)
{
    const ado::TableInfo* t = Tabla(tabla);
    // Without table information nothing is checked and the save may go ahead.
    if (!t)
        return true;
    const std::optional<ValorRechazado> r = RevisarValores(LeerCajas(cajas), *t, primera, cargado, limites);
    if (!r)
        return true;
    // indice counts positions in the box array, the same positions LeerCajas read.
    QWidget* box = cajas[r->indice];
    MsgBox(QStringLiteral("El campo «") + RotuloDeCaja(box) + QStringLiteral("» ") + r->motivo + QLatin1Char('.'),
           MsgStyle::Exclamation);
    box->setFocus(Qt::OtherFocusReason);
    return false;
}
