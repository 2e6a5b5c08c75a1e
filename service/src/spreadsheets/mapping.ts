// What a CSV column can become on a card: the options a preview offers, the
// service's suggestion for each header, and the check of the targets an
// import request sends back.
import type { InputCardRow } from "../models/custom-fields.js";

export interface MappingOption {
  key: string;
  label: string;
  group: string;
  type?: string;
  input_card_uuid?: string;
}

export const STANDARD_GROUP = "Padrão";
export const NEW_FIELD_GROUP = "Novo Campo";
export const EXISTING_GROUP = "Campos do ambiente";

/** Card fields a column can fill; each taken by one column at most. */
export const STANDARD_FIELDS = ["title", "description", "due_date", "priority", "email", "phone"] as const;
export type StandardField = (typeof STANDARD_FIELDS)[number];

const STANDARD_LABELS: Record<StandardField, string> = {
  title: "Título",
  description: "Descrição",
  due_date: "Data de entrega",
  priority: "Prioridade",
  email: "E-mail",
  phone: "Telefone",
};

/** New custom fields a column can create, by the field type they make. */
export const NEW_FIELD_TYPES = {
  new_text: { type: "text", label: "Texto" },
  new_number: { type: "number", label: "Número" },
  new_currency: { type: "currency", label: "Moeda" },
  new_date: { type: "date", label: "Data" },
  new_link: { type: "link", label: "Link" },
  new_select: { type: "select", label: "Seleção" },
} as const;
export type NewFieldKey = keyof typeof NEW_FIELD_TYPES;

/** The field types an existing custom field may take values of from a CSV. */
const IMPORTABLE_TYPES = new Set(["text", "number", "currency", "date", "datetime-local", "link", "select"]);

export function mappingOptions(inputs: readonly InputCardRow[]): MappingOption[] {
  return [
    { key: "skip", label: "Não importar", group: "" },
    ...STANDARD_FIELDS.map((key) => ({ key, label: STANDARD_LABELS[key], group: STANDARD_GROUP })),
    ...Object.entries(NEW_FIELD_TYPES).map(([key, t]) => ({ key, label: t.label, group: NEW_FIELD_GROUP, type: t.type })),
    ...inputs
      .filter((input) => IMPORTABLE_TYPES.has(input.type))
      .map((input) => ({ key: `input:${input.id}`, label: input.name, group: EXISTING_GROUP, type: input.type, input_card_uuid: String(input.id) })),
  ];
}

/** Lower case without accents or outer blanks, so "Título", "titulo " and "TITULO" read alike. */
export const foldHeader = (text: string): string =>
  text
    .normalize("NFD")
    .replace(/\p{M}/gu, "")
    .trim()
    .toLowerCase();

const HEADER_WORDS: Record<string, StandardField | "pipeline" | NewFieldKey> = {
  titulo: "title", title: "title", nome: "title", name: "title", tarefa: "title", task: "title", assunto: "title",
  descricao: "description", description: "description", detalhes: "description", observacoes: "description", notes: "description",
  prazo: "due_date", vencimento: "due_date", "data de entrega": "due_date", "due date": "due_date", entrega: "due_date",
  prioridade: "priority", priority: "priority",
  email: "email", "e-mail": "email",
  telefone: "phone", phone: "phone", celular: "phone", whatsapp: "phone",
  status: "pipeline", etapa: "pipeline", fase: "pipeline", coluna: "pipeline", pipeline: "pipeline", stage: "pipeline",
  valor: "new_currency", preco: "new_currency", price: "new_currency", amount: "new_currency", orcamento: "new_currency",
};

/**
 * The suggested key per column: an existing field of the same name first,
 * then the header's usual meaning; a standard field and the board-column
 * source go to the first column that asks for them.
 */
export function suggestMapping(headers: readonly string[], inputs: readonly InputCardRow[]): string[] {
  const byName = new Map(inputs.filter((i) => IMPORTABLE_TYPES.has(i.type)).map((i) => [foldHeader(i.name), `input:${i.id}`]));
  const taken = new Set<string>();
  return headers.map((header) => {
    const folded = foldHeader(header);
    if (folded === "") return "";
    const existing = byName.get(folded);
    if (existing) return existing;
    const word = HEADER_WORDS[folded];
    if (!word) return "";
    if (word.startsWith("new_")) return word;
    if (taken.has(word)) return "";
    taken.add(word);
    return word;
  });
}
