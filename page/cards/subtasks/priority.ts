// The four stored priority words and their colours; older records spell
// them without accents or in lower case.
export const PRIORITIES = ["Urgente", "Alta", "Média", "Baixa"] as const;
export type Priority = (typeof PRIORITIES)[number];

export const PRIORITY_COLOURS: Record<Priority, string> = {
  Urgente: "#3f51b5",
  Alta: "#f44336",
  Média: "#ffeb3b",
  Baixa: "#4caf50",
};

const BY_PLAIN: Record<string, Priority> = { urgente: "Urgente", alta: "Alta", media: "Média", baixa: "Baixa" };

/** The shown word: accents dropped and lower-cased to find one of the four; any other text unchanged. */
export function normalisePriority(value: string | null | undefined): string | null {
  if (value === null || value === undefined || value.trim() === "") return null;
  const plain = value
    .normalize("NFD")
    .replace(/\p{Diacritic}/gu, "")
    .toLowerCase()
    .trim();
  return BY_PLAIN[plain] ?? value;
}
