// Turning CSV cell texts into the values cards keep: days, numbers, money in
// minor units and priorities. A text that reads as none of them stays empty
// rather than becoming a wrong value.

/** "yyyy-MM-dd" from "2024-03-05", "05/03/2024", "5/3/24" or a stamp starting with a day; null otherwise. */
export function readDay(text: string): string | null {
  const value = text.trim();
  if (value === "") return null;
  let y: number, m: number, d: number;
  const iso = /^(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T].*)?$/.exec(value);
  const local = /^(\d{1,2})[/.-](\d{1,2})[/.-](\d{2}|\d{4})(?:\s.*)?$/.exec(value);
  if (iso) [y, m, d] = [Number(iso[1]), Number(iso[2]), Number(iso[3])];
  else if (local) [d, m, y] = [Number(local[1]), Number(local[2]), Number(local[3]!.length === 2 ? `20${local[3]}` : local[3])];
  else return null;
  const date = new Date(Date.UTC(y, m - 1, d));
  if (date.getUTCFullYear() !== y || date.getUTCMonth() !== m - 1 || date.getUTCDate() !== d) return null;
  return date.toISOString().slice(0, 10);
}

/**
 * A decimal number from a text in either usual form ("1.234,56" or
 * "1,234.56", symbols and codes around it ignored); null without digits.
 * The last "," or "." followed by one or two digits, or a lone separator
 * with other than three digits after it, is the decimal point.
 */
export function readNumber(text: string): number | null {
  const negative = /^\s*-|\(\s*[\d.,]+\s*\)|-\s*$/.test(text);
  const cleaned = text.replace(/[^\d.,]/g, "");
  if (!/\d/.test(cleaned)) return null;
  const last = Math.max(cleaned.lastIndexOf(","), cleaned.lastIndexOf("."));
  let whole = cleaned;
  let fraction = "";
  if (last >= 0) {
    const after = cleaned.slice(last + 1);
    const separators = cleaned.replace(/\d/g, "");
    const decimal = after.length !== 3 || (separators.length === 1 && separators !== cleaned[last]) || new Set(separators).size > 1;
    if (decimal && after.length > 0) {
      whole = cleaned.slice(0, last);
      fraction = after;
    }
  }
  const value = Number(`${whole.replace(/\D/g, "") || "0"}.${fraction || "0"}`);
  if (!Number.isFinite(value)) return null;
  return negative ? -value : value;
}

const DIGITS = new Map<string, number>();

/** The minor digits of a currency (2 for a code the platform does not know); asked of the platform once per code. */
export function fractionDigits(code: string): number {
  let digits = DIGITS.get(code);
  if (digits === undefined) {
    try {
      digits = new Intl.NumberFormat("en", { style: "currency", currency: code }).resolvedOptions().maximumFractionDigits ?? 2;
    } catch {
      digits = 2;
    }
    DIGITS.set(code, digits);
  }
  return digits;
}

/** Money as integer minor units in text ("R$ 10,00" in BRL is "1000"); null without an amount. */
export function readMinorUnits(text: string, currency: string): string | null {
  const value = readNumber(text);
  if (value === null) return null;
  return String(Math.round(value * 10 ** fractionDigits(currency)));
}

const PRIORITIES: Record<string, string> = {
  baixa: "Baixa", low: "Baixa", media: "Média", medium: "Média", normal: "Média", alta: "Alta", high: "Alta", urgente: "Urgente", urgent: "Urgente",
};

/** The stored priority word of the cards from its Portuguese or English name; null otherwise. */
export function readPriority(text: string): string | null {
  if (text === "") return null;
  const folded = text.normalize("NFD").replace(/\p{M}/gu, "").trim().toLowerCase();
  return PRIORITIES[folded] ?? null;
}
