/*
 * Runs store work in units of work on the shared connection. EnUnidad commits when the body
 * returns true and rolls back when it returns false or throws. EnTransaccion wraps it, traps the
 * error and, for a unit of its own, retries after a deadlock with growing random pauses. A marked
 * unit also writes a mark row with a reference in the same unit. When the server does not confirm
 * a commit, BuscarMarca can later tell whether that mark was stored. UnidadPendiente keeps such a
 * mark and its job between Retener and Resolver, and the file-level anterior and escrita track
 * this session's marks.
 */
#include "mUnidad.h"

#include "BusyCursor.h"
#include "mVblesGlobales.h"
#include "msgbox.h"
#include "vbrt.h"

#include <QRandomGenerator>
#include <QUuid>
#include <algorithm>

namespace {

// When set by FijarPausaUnidad, it replaces the random pause; an empty function brings the random
// one back.
std::function<int(int)> pausaFijada;

// Another workstation won the same rows; it will be done in a moment. A
// pause of random length, longer after each loss, keeps two losers apart.
int Pausa(int intento)
{
    // The upper bound is exclusive and doubles per attempt up to the sixth: attempt 1 gives 1 to
    // 19, attempt 6 or later 1 to 639.
    return pausaFijada ? pausaFijada(intento) : QRandomGenerator::global()->bounded(1, 10 << std::min(intento, 6));
}

}  // namespace

void FijarPausaUnidad(std::function<int(int)> pausa) { pausaFijada = std::move(pausa); }

bool EnUnidad(const std::function<bool(ado::Connection&)>& cuerpo)
{
    ado::Connection& cn = Conexion();
    cn.BeginTrans();
    try {
        if (cuerpo(cn)) {
            cn.CommitTrans();
            return true;
        }
        cn.RollbackTrans();
        return false;
    } catch (...) {
        // Rolled back before rethrowing, so that Trap in EnTransaccion sees the error with the
        // unit already undone.
        cn.RollbackTrans();
        throw;
    }
}

bool EnTransaccion(const std::function<bool(ado::Connection&)>& cuerpo)
{
    const BusyCursor espera;
    // Only a unit of its own runs again: inside another, the outer unit as
    // a whole is given up and its caller decides.
    const int intentos = Conexion().transactionDepth() == 0 ? kIntentosUnidad : 1;
    for (int intento = 1;; ++intento) {
        // Cleared on each attempt, so a failure reports only its last error.
        Err.Clear();
        // A body that returns false rolls back yet counts as success here; only a thrown error
        // gives false. Callers that need to know whether something was written keep their own
        // flag.
        if (Trap([&] { EnUnidad(cuerpo); }))
            return true;
        if (intento >= intentos || Err.Number != ado::err::Deadlock)
            return false;
        Conexion().pause(Pausa(intento));
    }
}

// ---- marks ----

namespace {

const QString kMarcas = QStringLiteral("marcas");

// The last mark this session knows stored: the next marked unit removes
// it, so that the table holds about one mark per workstation.
struct Anterior {
    QString marca;
    quint64 sesion = 0;
} anterior;

// The mark the last run of a marked unit wrote, stored or not.
QString escrita;

void Conocida(const QString& marca) { anterior = {marca, NumeroDeSesion()}; }

bool EscribirMarca(ado::Connection& cn, const QString& marca, const QString& referencia)
{
    // Without a marcas table nothing is marked, but the unit still commits.
    if (marca.isEmpty() || !cn.catalog().table(kMarcas))
        return false;
    // The old mark is removed only if it was stored in this same session and differs from the new
    // one.
    if (!anterior.marca.isEmpty() && anterior.sesion == NumeroDeSesion() && anterior.marca != marca) {
        ado::Recordset borrar;
        borrar.Open(QStringLiteral("Delete From marcas Where marca = ?"), cn, {anterior.marca});
    }
    ado::Recordset rs;
    // Where 1 = 0 opens an empty set with the two columns, only to add the row.
    rs.Open(QStringLiteral("Select marca, referencia From marcas Where 1 = 0"), cn);
    rs.AddNew();
    rs.Fields(0).setValue(marca);
    rs.Fields(1).setValue(referencia);
    rs.Update();
    // Set before the commit, so that SinConfirmar can match a mark whose commit went unconfirmed.
    escrita = marca;
    return true;
}

// "la factura 12" becomes "La factura 12".
QString Mayuscula(const QString& texto) { return texto.left(1).toUpper() + texto.mid(1); }

}  // namespace

QString NuevaMarca() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

bool EnTransaccionMarcada(const QString& marca, const std::function<bool(ado::Connection&, QString&)>& cuerpo)
{
    bool marcada = false;
    const bool ok = EnTransaccion([&](ado::Connection& cn) {
        // The body may run again after a deadlock, so the flag is reset for each attempt.
        marcada = false;
        QString referencia;
        if (!cuerpo(cn, referencia))
            return false;
        marcada = EscribirMarca(cn, marca, referencia);
        return true;
    });
    // Known only after a commit that actually wrote the mark.
    if (ok && marcada)
        Conocida(marca);
    return ok;
}

bool SinConfirmar(const QString& marca) { return Err.Fault == ado::Fault::Unconfirmed && !marca.isEmpty() && escrita == marca; }

DestinoMarca BuscarMarca(const QString& marca)
{
    using Estado = DestinoMarca::Estado;
    DestinoMarca d;
    const bool ok = EnTransaccion([&](ado::Connection& cn) {
        // Reset on each attempt, as the lambda may run again.
        d = DestinoMarca();
        // Locked as the unit that wrote it left it: until that unit ends on
        // the server, its mark is there uncommitted, and the read waits.
        ado::Recordset rs;
        rs.Open(QStringLiteral("Select referencia From marcas Where marca = ? FOR UPDATE"), cn, {marca});
        d.estado = rs.RecordCount() > 0 ? Estado::Guardada : Estado::NoGuardada;
        if (d.estado == Estado::Guardada)
            d.referencia = rs.Fields(0).Text();
        // The rollback releases the lock, and EnTransaccion still reports success.
        return false;  // nothing to store
    });
    // After an error the default DestinoMarca is returned.
    if (!ok)
        return DestinoMarca();
    if (d.estado == Estado::Guardada)
        Conocida(marca);
    return d;
}

bool UnidadPendiente::Retener(const QString& marca, const Trabajo& trabajo)
{
    // Only the unconfirmed commit of this very mark is held; any other error stays with the
    // caller.
    if (!SinConfirmar(marca))
        return false;
    marca_ = marca;
    trabajo_ = trabajo;
    // The number is captured before Err.Clear erases it.
    const QString n = QString::number(Err.Number);
    Err.Clear();
    MsgBox(QStringLiteral("Error No: ") + n + QStringLiteral(". El servidor de la base de datos no confirmó que guardara ")
               + trabajo.nombre.arg(trabajo.referencia)
               + QStringLiteral(", y todavía no se sabe si se guardó. Cuando el servidor vuelva a responder, presione '")
               + trabajo.boton
               + QStringLiteral("' de nuevo: el programa averiguará primero si se guardó, y nada se guardará dos veces."),
           MsgStyle::Exclamation);
    accion::Contado();
    return true;
}

DestinoMarca UnidadPendiente::Resolver() { return Resolver(false); }

void UnidadPendiente::AlCerrar()
{
    // A pending mark is resolved with the closing wording, which leaves out the hint to press the
    // button again.
    if (activa())
        Resolver(true);
    marca_.clear();
}

DestinoMarca UnidadPendiente::Resolver(bool cerrando)
{
    using Estado = DestinoMarca::Estado;
    const DestinoMarca d = BuscarMarca(marca_);
    const Trabajo& t = trabajo_;
    // This is the gender ending for the words "guardad", "guardarl", "búsquel" and "registrarl".
    const QString a = t.femenino ? QStringLiteral("a") : QStringLiteral("o");
    switch (d.estado) {
    case Estado::Guardada:
        marca_.clear();
        // The reference the stored mark holds is preferred to the job's own.
        MsgBox(Mayuscula(t.nombre.arg(d.referencia.isEmpty() ? t.referencia : d.referencia)) + QStringLiteral(" quedó guardad") + a
                   + QStringLiteral(", aunque el servidor no llegó a confirmarlo; no hace falta repetirlo."),
               MsgStyle::Information);
        break;
    case Estado::NoGuardada:
        marca_.clear();
        MsgBox(Mayuscula(t.nombre.arg(t.referencia)) + QStringLiteral(" no se guardó: el servidor no llegó a guardarl") + a
                   + (cerrando
                          ? QStringLiteral(".")
                          : QStringLiteral(". Presione '") + t.boton + QStringLiteral("' para guardarl") + a + QStringLiteral(".")),
               MsgStyle::Exclamation);
        break;
    case Estado::Desconocido:
        // In this case marca_ stays set, so the next Resolver asks again.
        Err.Clear();
        MsgBox(QStringLiteral("Todavía no se sabe si ") + t.nombre.arg(t.referencia)
                   + QStringLiteral(" se guardó: el servidor de la base de datos no responde. ")
                   + (cerrando ? QStringLiteral("Cuando responda, búsquel") + a + QStringLiteral(" antes de registrarl") + a
                                     + QStringLiteral(" de nuevo, para no guardarl") + a + QStringLiteral(" dos veces.")
                               : QStringLiteral("Verifique que esté en marcha y presione '") + t.boton
                                     + QStringLiteral("' de nuevo; nada se guardará dos veces.")),
               MsgStyle::Exclamation);
        accion::Contado();
        break;
    }
    return d;
}
