/*
 * Turns numeric error codes into text for the user by linear search through constant tables. The
 * tables hold untranslated Russian source strings, marked for extraction under the context
 * "DlmsError", and the lookup functions translate the one they pick on each call, so the result
 * follows the translators installed at that moment. The controller asks for an exception text when
 * the meter answers with an ExceptionResponse, and falls back to the plain code text when a failed
 * request brings no text of its own. A number without a row still gives a readable message that
 * contains it.
 */
#include "dlms/error_texts.h"

#include "cosem/enums.h"

#include <QCoreApplication>

namespace {

// One row of a lookup table. The same shape serves the library's enum codes and the bare numbers
// of an ExceptionResponse, so a code has meaning only within its own table.
struct ErrorText
{
    // Should be unique within a table: the searches stop at the first match, so a later row with
    // the same code would never be shown.
    int code;
    // The source literal, which is also the key of the translation lookup. Changing its wording
    // orphans existing translations until they are updated, and the Russian text is shown
    // meanwhile.
    const char *text;
};

// Data-access results (IEC 62056-5-3, Data-Access-Result) keep their numbers; the library's own
// codes follow.
const ErrorText error_texts[] = {
    {cosem::DLMS_ERROR_CODE_OK, QT_TRANSLATE_NOOP("DlmsError", "Нет ошибки")},
    {cosem::DLMS_ERROR_CODE_FALSE, QT_TRANSLATE_NOOP("DlmsError", "Кадр получен не полностью")},
    {cosem::DLMS_ERROR_CODE_REJECTED, QT_TRANSLATE_NOOP("DlmsError", "ПУ не готов принять запрос")},
    {cosem::DLMS_ERROR_CODE_UNACCEPTABLE_FRAME, QT_TRANSLATE_NOOP("DlmsError", "ПУ отверг кадр")},
    {cosem::DLMS_ERROR_CODE_HARDWARE_FAULT, QT_TRANSLATE_NOOP("DlmsError", "Ошибка доступа: аппаратная неисправность ПУ")},
    {cosem::DLMS_ERROR_CODE_TEMPORARY_FAILURE, QT_TRANSLATE_NOOP("DlmsError", "Ошибка доступа: временный сбой ПУ")},
    {cosem::DLMS_ERROR_CODE_READ_WRITE_DENIED,
     QT_TRANSLATE_NOOP("DlmsError", "Ошибка доступа: ПУ запретил чтение или запись")},
    {cosem::DLMS_ERROR_CODE_UNDEFINED_OBJECT, QT_TRANSLATE_NOOP("DlmsError", "Ошибка доступа: объект не определён в ПУ")},
    {cosem::DLMS_ERROR_CODE_INCONSISTENT_CLASS,
     QT_TRANSLATE_NOOP("DlmsError", "Ошибка доступа: класс не соответствует объекту")},
    {cosem::DLMS_ERROR_CODE_UNAVAILABLE_OBJECT, QT_TRANSLATE_NOOP("DlmsError", "Ошибка доступа: объект недоступен в ПУ")},
    {cosem::DLMS_ERROR_CODE_UNMATCHED_TYPE, QT_TRANSLATE_NOOP("DlmsError", "Ошибка доступа: тип данных не соответствует")},
    {cosem::DLMS_ERROR_CODE_ACCESS_VIOLATED, QT_TRANSLATE_NOOP("DlmsError", "Ошибка доступа: нарушены границы доступа")},
    {cosem::DLMS_ERROR_CODE_DATA_BLOCK_UNAVAILABLE, QT_TRANSLATE_NOOP("DlmsError", "Ошибка доступа: блок данных недоступен")},
    {cosem::DLMS_ERROR_CODE_LONG_GET_OR_READ_ABORTED, QT_TRANSLATE_NOOP("DlmsError", "Ошибка доступа: чтение по блокам прервано")},
    {cosem::DLMS_ERROR_CODE_NO_LONG_GET_OR_READ_IN_PROGRESS,
     QT_TRANSLATE_NOOP("DlmsError", "Ошибка доступа: чтение по блокам не выполняется")},
    {cosem::DLMS_ERROR_CODE_LONG_SET_OR_WRITE_ABORTED, QT_TRANSLATE_NOOP("DlmsError", "Ошибка доступа: запись по блокам прервана")},
    {cosem::DLMS_ERROR_CODE_NO_LONG_SET_OR_WRITE_IN_PROGRESS,
     QT_TRANSLATE_NOOP("DlmsError", "Ошибка доступа: запись по блокам не выполняется")},
    {cosem::DLMS_ERROR_CODE_DATA_BLOCK_NUMBER_INVALID, QT_TRANSLATE_NOOP("DlmsError", "Ошибка доступа: неверный номер блока")},
    {cosem::DLMS_ERROR_CODE_OTHER_REASON, QT_TRANSLATE_NOOP("DlmsError", "Ошибка доступа: иная причина")},
    {cosem::DLMS_ERROR_CODE_APPLICATION_CONTEXT_NAME_NOT_SUPPORTED,
     QT_TRANSLATE_NOOP("DlmsError", "ПУ не поддерживает контекст приложения")},
    {cosem::DLMS_ERROR_CODE_INVALID_PARAMETER, QT_TRANSLATE_NOOP("DlmsError", "Неверный параметр запроса")},
    {cosem::DLMS_ERROR_CODE_AARE_REJECTED_PERMANENT, QT_TRANSLATE_NOOP("DlmsError", "ПУ отказал в ассоциации")},
    {cosem::DLMS_ERROR_CODE_AARE_REJECTED_TRANSIENT, QT_TRANSLATE_NOOP("DlmsError", "ПУ временно отказал в ассоциации")},
    {cosem::DLMS_ERROR_CODE_AUTHENTICATION_FAILURE, QT_TRANSLATE_NOOP("DlmsError", "Ошибка аутентификации")},
    {cosem::DLMS_ERROR_CODE_DISCONNECTED_MODE, QT_TRANSLATE_NOOP("DlmsError", "ПУ разорвал соединение")},
    {cosem::DLMS_ERROR_CODE_EXCEPTION_RESPONSE, QT_TRANSLATE_NOOP("DlmsError", "ПУ ответил исключением")},
    {cosem::DLMS_ERROR_CODE_CONFIRMED_SERVICE_ERROR, QT_TRANSLATE_NOOP("DlmsError", "ПУ сообщил об ошибке службы")},
    {cosem::DLMS_ERROR_CODE_MALFORMED_DATA, QT_TRANSLATE_NOOP("DlmsError", "Данные ответа искажены или неполны")},
    {cosem::DLMS_ERROR_CODE_UNKNOWN_DATA_TYPE, QT_TRANSLATE_NOOP("DlmsError", "Неизвестный тип данных в ответе")},
    {cosem::DLMS_ERROR_CODE_NESTING_TOO_DEEP, QT_TRANSLATE_NOOP("DlmsError", "Слишком глубокая вложенность данных")},
    {cosem::DLMS_ERROR_CODE_FRAME_TOO_LONG, QT_TRANSLATE_NOOP("DlmsError", "Кадр длиннее согласованного")},
    {cosem::DLMS_ERROR_CODE_PDU_TOO_LONG, QT_TRANSLATE_NOOP("DlmsError", "Ответ длиннее допустимого размера")},
    {cosem::DLMS_ERROR_CODE_INVALID_ADDRESS, QT_TRANSLATE_NOOP("DlmsError", "Ответ с неожиданного адреса")},
    {cosem::DLMS_ERROR_CODE_INVALID_VERSION, QT_TRANSLATE_NOOP("DlmsError", "Неподдерживаемая версия DLMS")},
    {cosem::DLMS_ERROR_CODE_OUT_OF_MEMORY, QT_TRANSLATE_NOOP("DlmsError", "Ответ слишком велик")},
    {cosem::DLMS_ERROR_CODE_INVALID_COMMAND, QT_TRANSLATE_NOOP("DlmsError", "Неожиданный ответ ПУ")},
    {cosem::DLMS_ERROR_CODE_INVALID_INVOKE_ID, QT_TRANSLATE_NOOP("DlmsError", "Ответ на другой запрос")},
    {cosem::DLMS_ERROR_CODE_CRYPTO_FAILURE, QT_TRANSLATE_NOOP("DlmsError", "Сбой шифрования")},
    {cosem::DLMS_ERROR_CODE_INVALID_SEQUENCE, QT_TRANSLATE_NOOP("DlmsError", "Нарушен порядок кадров")},
};

// ExceptionResponse (IEC 62056-5-3, xDLMS APDUs): state-error and service-error.
const ErrorText state_error_texts[] = {
    {1, QT_TRANSLATE_NOOP("DlmsError", "служба не разрешена")},
    {2, QT_TRANSLATE_NOOP("DlmsError", "служба неизвестна")},
};

// Kept apart from the state errors because the numbers overlap: 2 is an unsupported service here
// but an unknown service there.
const ErrorText service_error_texts[] = {
    {1, QT_TRANSLATE_NOOP("DlmsError", "операция невозможна")},
    {2, QT_TRANSLATE_NOOP("DlmsError", "служба не поддерживается")},
    {3, QT_TRANSLATE_NOOP("DlmsError", "иная причина")},
    {4, QT_TRANSLATE_NOOP("DlmsError", "запрос слишком длинный")},
    {5, QT_TRANSLATE_NOOP("DlmsError", "ошибка расшифровки")},
    {6, QT_TRANSLATE_NOOP("DlmsError", "ошибка счётчика вызовов")},
};

// The array is taken by reference so that its length N is deduced and rows can be added without
// touching a count. The fallback must contain %1, which receives the number.
template <size_t N> QString row_text(const ErrorText (&rows)[N], int code, const char *unknown)
{
    for (const ErrorText &row : rows)
        if (row.code == code)
            return QCoreApplication::translate("DlmsError", row.text);
    // State 7 has no row, so "состояние %1" becomes "состояние 7". The number goes in after
    // translation, since the lookup needs the literal with its placeholder intact.
    return QCoreApplication::translate("DlmsError", unknown).arg(code);
}

} // namespace

// Looks up each number on its own, so an unknown one does not hide the text of the other.
QString dlms_exception_text(int state_error, int service_error)
{
    // Both parts go in through one arg call, which leaves any % sign inside them alone. For state
    // 1 and service 9 the result is "ПУ ответил исключением: служба не разрешена, ошибка службы
    // 9".
    return QCoreApplication::translate("DlmsError", "ПУ ответил исключением: %1, %2")
        .arg(row_text(state_error_texts, state_error, QT_TRANSLATE_NOOP("DlmsError", "состояние %1")),
             row_text(service_error_texts, service_error, QT_TRANSLATE_NOOP("DlmsError", "ошибка службы %1")));
}

// Accepts any int, including codes the controller defines for itself; one without a row ends in
// the numbered fallback, never in an empty string.
QString dlms_error_text(int code)
{
    for (const ErrorText &row : error_texts)
        if (row.code == code)
            return QCoreApplication::translate("DlmsError", row.text);
    // Translations of this string must keep %1, or the user loses the only clue to which code
    // arrived.
    return QCoreApplication::translate("DlmsError", "Неизвестная ошибка %1").arg(code);
}
