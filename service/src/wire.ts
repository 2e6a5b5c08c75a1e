import { z, type ZodType } from "zod";
import { HttpError } from "./errors.js";

// Zod's own texts are English and technical; an issue a schema does not word itself gets a plain Portuguese one.
z.config({
  customError: (issue) => {
    const sized = issue.origin === "string" ? "caracteres" : issue.origin === "array" || issue.origin === "set" ? "itens" : null;
    switch (issue.code) {
      case "too_big":
        return sized ? `No máximo ${String(issue.maximum)} ${sized}.` : `O valor pode ser no máximo ${String(issue.maximum)}.`;
      case "too_small":
        if (issue.origin === "string" && Number(issue.minimum) === 1) return "Preencha este campo.";
        return sized ? `Pelo menos ${String(issue.minimum)} ${sized}.` : `O valor deve ser pelo menos ${String(issue.minimum)}.`;
      case "invalid_type":
        return issue.input === undefined ? "Campo obrigatório." : "Valor inválido.";
      case "invalid_value":
        return "Opção inválida.";
      case "unrecognized_keys":
        return "Campo desconhecido.";
      default:
        return "Valor inválido.";
    }
  },
});

/**
 * How a page reads a refused form:
 * - "errors": 422 with `errors: {field: [text]}` (most forms);
 * - "fields": the sign-up form, `error.fields: [{field, error}]` besides `errors`;
 * - "error": the verification and profile pages, the text in `error`.
 */
export type FieldErrorsForm = "errors" | "fields" | "error";

export function fieldErrors(fields: Record<string, string>, form: FieldErrorsForm = "errors"): HttpError {
  const list = Object.entries(fields).map(([field, error]) => ({ field, error }));
  const message = list[0]?.error ?? "Dados inválidos.";
  const errors = Object.fromEntries(list.map((f) => [f.field, [f.error]]));
  if (form === "error") return new HttpError(422, message, { error: message, errors });
  if (form === "fields") return new HttpError(422, message, { error: { fields: list }, errors });
  return new HttpError(422, message, { errors });
}

/** Parses a body or query with its schema; a refusal names each bad field with its first problem. */
export function parseWith<S extends ZodType>(schema: S, value: unknown, form?: FieldErrorsForm): z.infer<S> {
  const result = schema.safeParse(value);
  if (result.success) return result.data;
  const fields: Record<string, string> = {};
  for (const issue of result.error.issues) {
    const key = issue.path.length ? issue.path.join(".") : "body";
    fields[key] ??= issue.message;
  }
  throw fieldErrors(fields, form);
}

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[1-5][0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/i;
const E164 = /^\+[1-9]\d{1,14}$/;
const HEX_COLOR = /^#[0-9a-fA-F]{6}$/;
/** "yyyy-MM-dd HH:mm:ss", the form every stored date-time takes. */
const DATE_TIME = /^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}$/;
/** "yyyy-MM-dd", optionally with a time ("HH:mm", seconds, fraction, zone) after a space or "T". */
const DATE = /^(\d{4}-\d{2}-\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2})(?:\.\d{1,6})?)?(?:Z|[+-](\d{2}):?(\d{2}))?)?$/;
/** A whole number written out in decimal, as query strings and form fields carry one. */
const INTEGER_TEXT = /^-?\d{1,15}$/;

export const isEmail = (text: string) => text.length <= 254 && EMAIL.test(text);
export const isUuid = (text: string) => UUID.test(text);
export const isE164 = (text: string) => E164.test(text);
export const normalizeEmail = (text: string) => text.trim().toLowerCase();
/** Uuids are kept and compared in lower case, whatever case a caller wrote them in. */
export const normalizeUuid = (text: string) => text.trim().toLowerCase();

/** Whether "yyyy-MM-dd" names a day of the calendar (no 2026-02-30, no month 13). */
export function isCalendarDay(text: string): boolean {
  if (!/^\d{4}-\d{2}-\d{2}$/.test(text)) return false;
  const day = new Date(`${text}T00:00:00Z`);
  return !Number.isNaN(day.getTime()) && day.toISOString().slice(0, 10) === text;
}

/** A date, optionally with a time and zone (DATE), whose day, hours, minutes, seconds and offset are all in range. */
function isCalendarDate(text: string): boolean {
  const parts = DATE.exec(text);
  if (!parts || !isCalendarDay(parts[1]!)) return false;
  const [hours = "0", minutes = "0", seconds = "0", zoneHours = "0", zoneMinutes = "0"] = parts.slice(2).map((p) => p ?? "0");
  return Number(hours) < 24 && Number(minutes) < 60 && Number(seconds) < 60 && Number(zoneHours) < 24 && Number(zoneMinutes) < 60;
}

/**
 * A number schema that also takes a whole number's decimal text (query
 * strings, form fields) and nothing else: unlike zod's coercion, `true` or
 * `[10]` are refused rather than read as 1 or 10. It stays a number schema,
 * so `.min()`, `.max()` and the rest chain as usual.
 */
const WholeNumber = z.core.$constructor<z.ZodNumber>("WholeNumber", (inst, def) => {
  z.ZodNumber.init(inst, def);
  const parse = inst._zod.parse;
  inst._zod.parse = (payload, ctx) => {
    if (typeof payload.value === "string" && INTEGER_TEXT.test(payload.value)) payload.value = Number(payload.value);
    return parse(payload, ctx);
  };
});
const wholeNumber = (message: string) => new WholeNumber({ type: "number", checks: [], error: () => message }).int(message);

/** Schema pieces shared by the routes' body schemas. */
export const wire = {
  /** Trimmed text of at most `max` characters. */
  text: (max: number, message = `No máximo ${max} caracteres.`) => z.string().trim().max(max, message),
  /** Text kept as typed (passwords keep their spaces). */
  raw: (max = 1024) => z.string().max(max, `No máximo ${max} caracteres.`),
  email: (message = "Digite um e-mail válido.") =>
    z.string(message).trim().toLowerCase().refine(isEmail, message),
  phone: (message = "Telefone inválido.") => z.string(message).trim().refine(isE164, message),
  /** A uuid, in lower case. */
  uuid: (message = "Identificador inválido.") => z.string(message).trim().toLowerCase().refine(isUuid, message),
  /** A whole number, also when it arrives as its decimal text (query strings, form fields). */
  int: (message = "Número inválido.") => wholeNumber(message),
  id: (message = "Identificador inválido.") => wholeNumber(message).positive(message),
  color: () => z.string().regex(HEX_COLOR, "Cor inválida: use #rrggbb."),
  /** A day of the calendar written "yyyy-MM-dd". */
  day: (message = "Data inválida: use aaaa-MM-dd.") => z.string(message).refine(isCalendarDay, message),
  /** A real date, optionally with a time and zone. */
  date: (message = "Data inválida.") => z.string(message).refine(isCalendarDate, message),
  /** A real moment written "yyyy-MM-dd HH:mm:ss". */
  dateTime: (message = "Data inválida: use aaaa-MM-dd HH:mm:ss.") =>
    z
      .string(message)
      .regex(DATE_TIME, message)
      .refine((text) => {
        const moment = new Date(`${text.replace(" ", "T")}Z`);
        // a day or hour out of range (2026-02-30, 25:00) is no moment
        return !Number.isNaN(moment.getTime()) && moment.toISOString().slice(0, 19) === text.replace(" ", "T");
      }, message),
};
