// The fields of a column table: their ids, widths and headers, which of them
// show, and the order the user arranged (stored on the column).

export type ListColumnId = "select" | "title" | "description" | "label_cards_active" | "createdAt" | "dueDate" | "priority" | "responsable";

export interface ListColumnSpec {
  id: ListColumnId;
  width: number;
  header: [key: string, fallback: string];
  /** The legacy per-field visibility key of the environment's fields. */
  legacyField?: string;
}

export const LIST_COLUMNS: readonly ListColumnSpec[] = [
  { id: "select", width: 32, header: ["pipeline_data_select_all", "Selecionar todos"] },
  { id: "title", width: 300, header: ["title_text", "Título"] },
  { id: "description", width: 250, header: ["information_text", "Informação"], legacyField: "description" },
  { id: "label_cards_active", width: 200, header: ["labels_text", "Etiquetas"], legacyField: "tags" },
  { id: "createdAt", width: 170, header: ["created_text", "Criado"], legacyField: "dateCreate" },
  { id: "dueDate", width: 190, header: ["due_date_text", "Prazo de entrega"], legacyField: "date" },
  { id: "priority", width: 160, header: ["priority_text", "Prioridade"], legacyField: "priority" },
  { id: "responsable", width: 200, header: ["responsibles_text", "Responsáveis"], legacyField: "responsibles" },
];

const HIDDEN_LEGACY = new Set(["hide", "hidden", "card", "details"]);

/** Whether the environment's legacy field setting hides a field from the list. */
export function hiddenByLegacy(environmentId: number | string, field: string | undefined, storage: Pick<Storage, "getItem"> = localStorage): boolean {
  if (!field) return false;
  try {
    return HIDDEN_LEGACY.has(String(storage.getItem(`visibilityy_${environmentId}_${field}`) ?? "").toLowerCase());
  } catch {
    return false;
  }
}

/** The shown fields: select and title always, the others unless the visibility map or the legacy setting hides them. */
export function shownColumns(visibility: Record<string, boolean>, hiddenLegacy: (field: string | undefined) => boolean): ListColumnSpec[] {
  return LIST_COLUMNS.filter((c) => c.id === "select" || c.id === "title" || (visibility[c.id] !== false && !hiddenLegacy(c.legacyField)));
}

/** A stored order as the list reads it: a list of texts, `dateConclusion` standing for the due date. */
export function readStoredOrder(value: unknown): string[] {
  let list: unknown = value;
  if (typeof value === "string") {
    try {
      list = JSON.parse(value);
    } catch {
      return [];
    }
  }
  if (!Array.isArray(list)) return [];
  return list.filter((x): x is string => typeof x === "string").map((x) => (x === "dateConclusion" ? "dueDate" : x));
}

/**
 * The table's order: `select`, then the stored ids that exist (once each),
 * then every column missing from them at its natural position. With no
 * stored order, the natural order. The title stays pinned beside `select`.
 */
export function resolveOrder(all: readonly string[], stored: readonly string[]): string[] {
  const natural = all.filter((id) => id !== "select");
  const present = new Set(natural);
  const seen = new Set<string>();
  const ordered = stored.filter((id) => present.has(id) && !seen.has(id) && (seen.add(id), true));
  if (ordered.length === 0) return ["select", ...natural];
  for (const id of natural) {
    if (seen.has(id)) continue;
    const at = Math.min(Math.max(all.indexOf(id) - 1, 0), ordered.length);
    ordered.splice(at, 0, id);
  }
  const pinned = ordered.includes("title") ? ["title"] : [];
  return ["select", ...pinned, ...ordered.filter((id) => id !== "title")];
}
