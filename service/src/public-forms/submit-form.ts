// A visitor's submission made into a card: checked against the form's
// fields, written through the card store in the form's column, handed to the
// person whose turn it is (or to the chosen people) and announced on the board.
import { randomUUID } from "node:crypto";
import type { FastifyInstance } from "fastify";
import { optionsOf, putContent } from "../models/custom-fields.js";
import { insertCard, insertPivot, nextSortInColumn, setResponsables } from "../models/card-writes.js";
import { pivotById } from "../models/cards.js";
import { pipelineById } from "../models/boards.js";
import { recordSubmission, type FormRow } from "../models/forms.js";
import { chosenPeopleInOrder, roundRobinPool, setCardContact, takeTurn } from "../models/form-submissions.js";
import { announceCreatedCards, logCard, logPivot, nowStamp } from "../routes/card-support.js";
import { turnWriter, type TurnWriter } from "../db/turn-writes.js";
import type { PublicField } from "./public-fields.js";

export class SubmissionError extends Error {}

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

/** The submitted value of each field; a hidden field keeps its stored value whatever was posted. */
export function readSubmission(fields: readonly PublicField[], body: Record<string, unknown>): Map<string, string> {
  const values = new Map<string, string>();
  for (const field of fields) {
    const posted = body[field.name];
    const raw = field.hidden ? field.defaultValue : typeof posted === "string" ? posted : "";
    const value = raw.trim();
    if (value.length > field.maxLength) throw new SubmissionError(`${field.label}: no máximo ${field.maxLength} caracteres.`);
    if (field.required && value === "") throw new SubmissionError(`Preencha o campo ${field.label}.`);
    if (field.kind === "email" && value !== "" && !EMAIL.test(value)) throw new SubmissionError("Informe um e-mail válido.");
    values.set(field.name, value);
  }
  return values;
}

/** Who gets the card: the one whose turn it is, the chosen people in turn, all the chosen people, or nobody. */
function responsiblesFor(app: FastifyInstance, form: FormRow): number[] {
  const { db } = app.services;
  switch (form.distribution_type) {
    case "round_robin": {
      const next = takeTurn(db, form.id, roundRobinPool(db, form));
      return next === undefined ? [] : [next];
    }
    case "selected_round_robin": {
      const next = takeTurn(db, form.id, chosenPeopleInOrder(db, form));
      return next === undefined ? [] : [next];
    }
    case "manual":
      return chosenPeopleInOrder(db, form);
    default:
      return [];
  }
}

type Created = { enterpriseId: number; cardId: number; environmentId: number };

/** The submissions' writer: the cards of one turn stored in one transaction and announced together once it commits. */
export function submissionWriter(app: FastifyInstance): TurnWriter<Created> {
  return turnWriter<Created>(app.services.db, (created) => announceCreatedCards(app, created));
}

/** Writes and announces the card of a submission with the others of its turn and answers its id. */
export async function createSubmissionCard(
  app: FastifyInstance,
  write: TurnWriter<Created>,
  form: FormRow,
  fields: readonly PublicField[],
  values: Map<string, string>,
): Promise<number> {
  const { db } = app.services;
  const column = form.pipeline_id ? pipelineById(db, form.pipeline_id) : undefined;
  if (!column || column.environment_id !== form.environment_id) throw new SubmissionError("Este formulário não está recebendo respostas.");
  const stamp = nowStamp(app);
  const { cardId } = await write(() => {
    const id = insertCard(db, {
      uuid: randomUUID(),
      enterpriseId: form.enterprise_id,
      userId: form.user_id,
      title: values.get("name") || "Sem nome",
      description: values.get("information") ?? "",
      annotation: null,
      priority: null,
      dueDate: null,
      date: null,
      parentCardId: null,
      checklist: 0,
      sort: 0,
      stamp,
    });
    setCardContact(db, id, values.get("email") ?? "", values.get("phone") ?? "");
    for (const field of fields) {
      const value = values.get(field.name) ?? "";
      if (field.inputId === undefined || value === "") continue;
      const option = field.kind === "select" ? optionsOf(db, field.inputId).find((o) => String(o.id) === value || o.content === value) : undefined;
      if (field.kind === "select" && !option) continue;
      putContent(
        db,
        id,
        field.inputId,
        { content: option ? option.content : value, option_select_id: option?.id ?? null, relation_card_id: null, relation_environment_id: null, currency_code: null, country_code: null },
        stamp,
      );
    }
    setResponsables(db, id, responsiblesFor(app, form));
    logCard(app, { id, enterprise_id: form.enterprise_id }, "create", form.user_id);
    const pivotId = insertPivot(db, { cardId: id, pipelineId: column.id, environmentId: column.environment_id, sort: nextSortInColumn(db, column.id), home: true });
    logPivot(app, pivotById(db, pivotId)!, form.enterprise_id, "create");
    recordSubmission(db, form.id, id);
    return { enterpriseId: form.enterprise_id, cardId: id, environmentId: column.environment_id };
  });
  return cardId;
}
