import { format, isValid, parseISO } from "date-fns";
import { enUS, ptBR } from "date-fns/locale";

/** "dd MMM yyyy, HH:mm" in the interface language; what is not a date shows as sent. */
export function formatDeletedAt(value: string, language: string): string {
  if (!value) return "—";
  const date = parseISO(value.includes("T") ? value : value.replace(" ", "T"));
  if (!isValid(date)) return value;
  return format(date, "dd MMM yyyy, HH:mm", { locale: language === "pt-BR" ? ptBR : enUS });
}
