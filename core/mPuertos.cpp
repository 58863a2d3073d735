/*
 * Turns the port texts typed for the display and the receipt printer into devices, writes bytes to
 * them, and words a warning when a port is unusable. Each port text is warned about at most once
 * per session. Warned texts are kept in one set per device, and both sets are cleared when the
 * session number changes or when OlvidarAvisosPuertos is called.
 */
#include "mPuertos.h"

#include "mVblesGlobales.h"
#include "msgbox.h"

#include <QSet>

namespace {

// One set per device, indexed by int(Aparato): Visor is 0 and Impresora is 1.
QSet<QString> avisados[2];
// The session the sets belong to; it is compared with NumeroDeSesion on each warning.
quint64 sesionAvisada = 0;

// Returns a reference to the global, so each call sees the port text as it is now.
const QString& textoPuerto(Aparato a) { return a == Aparato::Visor ? gPuertoCOM : gPuertoLPT; }

QString razon(serialport::PortKind kind)
{
    using serialport::PortKind;
    switch (kind) {
    case PortKind::RegularFile:
        return QStringLiteral("es un archivo común, no un dispositivo");
    case PortKind::Folder:
        return QStringLiteral("es una carpeta, no un dispositivo");
    case PortKind::Missing:
        return QStringLiteral("no existe");
    // Any other kind that is neither usable nor one of the cases above.
    default:
        return QStringLiteral("no es un puerto ni un dispositivo de caracteres");
    }
}

}  // namespace

QString DispositivoDe(Aparato a)
{
    // The display's text is read as a COM name; the printer's text as a device name.
    return a == Aparato::Visor ? serialport::DeviceForCom(gPuertoCOM) : serialport::DeviceForName(gPuertoLPT);
}

serialport::PortKind EnviarAPuerto(Aparato a, const QByteArray& bytes)
{
    serialport::PortKind kind;
    // Only the kind WriteFile reports is passed back; whether the bytes went out is not.
    serialport::WriteFile(DispositivoDe(a), bytes, &kind);
    return kind;
}

void EscribirEnPuerto(Aparato a, const QByteArray& bytes) { AvisarPuerto(a, EnviarAPuerto(a, bytes)); }

void AvisarPuerto(Aparato a, serialport::PortKind kind)
{
    const QString aviso = AvisoPuerto(a, kind);
    if (!aviso.isEmpty())
        MsgBox(aviso, MsgStyle::Exclamation);
}

QString AvisoPuerto(Aparato a, serialport::PortKind kind, bool impreso)
{
    const QString& puerto = textoPuerto(a);
    // A usable port or a blank text gives no warning and leaves nothing remembered.
    if (kind == serialport::PortKind::Usable || puerto.trimmed().isEmpty())
        return QString();
    // A new session clears both sets before the lookup, so ports warned about earlier are warned
    // about again.
    if (sesionAvisada != NumeroDeSesion()) {
        OlvidarAvisosPuertos();
        sesionAvisada = NumeroDeSesion();
    }
    QSet<QString>& ya = avisados[int(a)];
    // The key is the exact typed text, spaces included, so "COM1" and " COM1" are warned about
    // separately.
    if (ya.contains(puerto))
        return QString();
    ya.insert(puerto);
    const QString causa = QStringLiteral("el puerto «") + puerto + QStringLiteral("» ") + razon(kind) + QStringLiteral(". ");
    if (a == Aparato::Visor)
        return QStringLiteral("El visor de cliente no se puede usar: ") + causa
               + QStringLiteral("Las ventas y las compras siguen sin visor; para usarlo, escriba el puerto correcto en "
                                "«Conexión» al iniciar la sesión, o déjelo en blanco si no hay visor.");
    // Only a page that went to a printer is said to be printed.
    return QStringLiteral("La impresora de recibos no se puede usar: ") + causa
           + (impreso ? QStringLiteral("El recibo se imprimió sin abrir la gaveta ni cortar el papel")
                      : QStringLiteral("No se abrió la gaveta ni se cortó el papel"))
           + QStringLiteral("; para usarla, escriba el puerto correcto en «Conexión» al iniciar la sesión, o déjelo en "
                            "blanco si no hay impresora de recibos.");
}

void OlvidarAvisosPuertos()
{
    // Clears both devices' sets.
    for (QSet<QString>& ya : avisados)
        ya.clear();
}
