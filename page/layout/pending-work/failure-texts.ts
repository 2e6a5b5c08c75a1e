// The words the sidebar uses for an outbox action the service refused: a
// title naming what could not be done, and a sentence followed by the reason.
import { displayFailureText, type PendingAction } from "../../outbox";

/** Names read for an action: the object's and, for a card create, its column's. */
export interface ActionNames {
  name?: string | null;
  columnName?: string | null;
}

/** Names in messages are cut: a toast never repeats a whole long title. */
export const NAME_SHOWN_CHARS = 60;
const quoted = (name: string) => `"${name.length > NAME_SHOWN_CHARS ? `${name.slice(0, NAME_SHOWN_CHARS - 1).trimEnd()}…` : name}"`;
const isColumn = (action: Pick<PendingAction, "entity">) => action.entity === "pipelines";
const known = (name: string | null | undefined): name is string => typeof name === "string" && name !== "";

const CARD_VERBS: Record<string, string> = {
  create: "criar",
  update: "editar",
  delete: "excluir",
  "due-date": "alterar o prazo de",
  status: "atualizar o status de",
  "editor-content": "editar a descrição de",
  "input-value": "editar um campo de",
  "responsable-add": "editar os responsáveis de",
  "responsable-remove": "editar os responsáveis de",
  "label-add": "editar as etiquetas de",
  "label-remove": "editar as etiquetas de",
  move: "mover",
  "move-environment": "mover",
  "subtask-move-environment": "mover",
  "subtask-update": "editar a subtarefa",
  "note-create": "salvar uma nota em",
  "note-update": "salvar uma nota em",
  "note-delete": "excluir uma nota de",
  "comment-create": "comentar em",
  "comment-update": "editar um comentário em",
  "comment-delete": "excluir um comentário de",
  bulk: "concluir a ação em lote em",
};

const COLUMN_VERBS: Record<string, string> = {
  create: "criar a coluna",
  update: "editar a coluna",
  delete: "excluir a coluna",
  hide: "alterar a visibilidade de",
  reorder: "reordenar a coluna",
  restore: "restaurar a coluna",
};

const opOf = (action: Pick<PendingAction, "payload">) => String(action.payload?.op ?? "");

export function failureTitle(action: Pick<PendingAction, "entity" | "payload">, names: ActionNames = {}): string {
  const verbs = isColumn(action) ? COLUMN_VERBS : CARD_VERBS;
  const verb = Object.hasOwn(verbs, opOf(action)) ? verbs[opOf(action)]! : "concluir a ação em";
  if (known(names.name)) return `Erro ao ${verb} ${quoted(names.name)}`;
  if (verb.endsWith(" de") || verb.endsWith(" em")) return `Erro ao ${verb} ${isColumn(action) ? "coluna" : "card"}`;
  return `Erro ao ${verb}`;
}

const CHANGED_FIELDS: Array<{ payload: string; previous: string; words: string }> = [
  { payload: "title", previous: "title", words: "o título" },
  { payload: "description", previous: "description", words: "a descrição" },
  { payload: "priority", previous: "priority", words: "a prioridade" },
  { payload: "dueDate", previous: "due_date", words: "o prazo" },
  { payload: "email", previous: "email", words: "o e-mail" },
  { payload: "phone", previous: "phone", words: "o telefone" },
  { payload: "pipelineId", previous: "pipeline_id", words: "a coluna" },
];

const asText = (value: unknown) => (value === null || value === undefined ? "" : String(value));

/** The fields of a card update that differ from the state before it, as words; none without a previous state. */
export function changedFieldWords(action: Pick<PendingAction, "payload" | "previousState">): string[] {
  const previous = action.previousState;
  if (!previous) return [];
  return CHANGED_FIELDS.filter((f) => Object.hasOwn(action.payload, f.payload) && asText(action.payload[f.payload]) !== asText(previous[f.previous])).map((f) => f.words);
}

function joinWords(words: string[]): string {
  if (words.length <= 1) return words.join("");
  return `${words.slice(0, -1).join(", ")} e ${words.at(-1)}`;
}

function cardSentence(action: Pick<PendingAction, "payload" | "previousState">, names: ActionNames): string {
  const name = known(names.name) ? names.name : null;
  const ofName = name ? `de ${quoted(name)}` : "do card";
  const nameOr = (fallback: string) => (name ? quoted(name) : fallback);
  switch (opOf(action)) {
    case "create":
      return `Não foi possível criar o card${name ? ` ${quoted(name)}` : ""}${known(names.columnName) ? ` em ${quoted(names.columnName)}` : ""}`;
    case "update": {
      const fields = changedFieldWords(action);
      return fields.length > 0 ? `Não foi possível editar ${joinWords(fields)} ${ofName}` : `Não foi possível editar ${nameOr("o card")}`;
    }
    case "delete":
      return `Não foi possível excluir ${name ? `o card ${quoted(name)}` : "o card"}`;
    case "due-date":
      return `Não foi possível alterar o prazo ${ofName}`;
    case "status":
      return `Não foi possível atualizar o status ${ofName}`;
    case "editor-content":
      return `Não foi possível salvar a descrição ${ofName}`;
    case "input-value":
      return `Não foi possível salvar um campo personalizado ${ofName}`;
    case "responsable-add":
      return `Não foi possível adicionar um responsável ${ofName}`;
    case "responsable-remove":
      return `Não foi possível remover um responsável ${ofName}`;
    case "label-add":
      return `Não foi possível adicionar uma etiqueta ${ofName}`;
    case "label-remove":
      return `Não foi possível remover uma etiqueta ${ofName}`;
    case "move":
      return `Não foi possível mover ${name ? `o card ${quoted(name)}` : "o card"}`;
    case "move-environment":
    case "subtask-move-environment":
      return `Não foi possível mover ${nameOr("o card")} de ambiente`;
    case "subtask-update":
      return `Não foi possível salvar a subtarefa${name ? ` ${quoted(name)}` : ""}`;
    case "note-create":
    case "note-update":
    case "note-delete":
      return `Não foi possível salvar uma nota ${ofName}`;
    case "comment-create":
    case "comment-update":
    case "comment-delete":
      return `Não foi possível salvar um comentário em ${nameOr("um card")}`;
    case "bulk":
      return "Não foi possível concluir a ação em lote";
    default:
      return "Não foi possível concluir a ação";
  }
}

function columnSentence(action: Pick<PendingAction, "payload">, names: ActionNames): string {
  const name = known(names.name) ? names.name : null;
  const ofName = name ? `de ${quoted(name)}` : "da coluna";
  const theColumn = name ? `a coluna ${quoted(name)}` : "a coluna";
  switch (opOf(action)) {
    case "create":
      return `Não foi possível criar a coluna${name ? ` ${quoted(name)}` : ""}`;
    case "update":
      return `Não foi possível salvar as alterações ${ofName}`;
    case "delete":
      return `Não foi possível excluir ${theColumn}`;
    case "reorder":
      return `Não foi possível reordenar ${theColumn}`;
    case "restore":
      return `Não foi possível restaurar ${theColumn}`;
    case "hide":
      return `Não foi possível alterar a visibilidade ${ofName}`;
    default:
      return "Não foi possível concluir a ação";
  }
}

const capitalised = (text: string) => text.charAt(0).toUpperCase() + text.slice(1);

/** The sentence of what failed, then the reason the outbox keeps for it. */
export function failureDescription(action: Pick<PendingAction, "entity" | "payload" | "previousState" | "error">, names: ActionNames = {}): string {
  const entity = action.entity;
  const sentence = entity === "cards" ? cardSentence(action, names) : isColumn(action) ? columnSentence(action, names) : "Não foi possível concluir a ação";
  return `${sentence}. ${capitalised(displayFailureText(action.error, entity))}`;
}
