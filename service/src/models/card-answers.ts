// Card answers: each kind of related row is read for every card of a page in
// one query (a board's twenty first pages would take some 2,400 reads card by
// card), and a single card's answer is the same reads over its one id.
import type { Db } from "../db/database.js";
import { coverAmong, type AnnexRow } from "./annexes.js";
import type { responsablesOf } from "./card-writes.js";
import type { CardModelRow } from "./card-models.js";
import { toWireCard, toWirePivot, type CardPivotRow, type CardRow } from "./cards.js";
import { cardInputsOf, type InputReader } from "./custom-fields.js";
import { toWirePlacement, type NamedPlacementRow } from "./labels.js";
import { toWireRecurrence, type RecurrenceRow } from "./recurrences.js";

// the ids travel as one JSON array, so every page size shares one prepared statement
const IDS = "(SELECT value FROM json_each(?))";

type Responsable = ReturnType<typeof responsablesOf>[number];

/** What a card answer carries besides the card's own record. */
interface CardAnswerParts {
  pivots: CardPivotRow[];
  subtasks: { pending: number; done: number };
  checklist: { pending: number; done: number };
  responsables: Responsable[];
  placements: ReturnType<typeof toWirePlacement>[];
  attachments: number;
  comments: number;
  notes: number;
  cover: ReturnType<typeof coverAmong>;
  inputs: ReturnType<typeof cardInputsOf>;
  recurrence: RecurrenceRow | undefined;
  modelId: number | null;
}

/** The card answer from the card and its parts. */
function answerOfCard(card: CardRow, parts: CardAnswerParts) {
  const pivots = parts.pivots.map(toWirePivot);
  const home = pivots.find((p) => p.default_environment === 1) ?? pivots[0];
  // added onto the card's record rather than spread into a new object: V8 builds a spread followed by
  // more fields on its slow path, which made this the largest cost of a board's answer
  return Object.assign(toWireCard(card), {
    content: card.content,
    pipeline_id: home?.pipeline_id ?? null,
    environment_id: home?.environment_id ?? null,
    card_pivots: pivots,
    responsable: parts.responsables,
    label_cards_active: parts.placements,
    // the tile counts what is still open: completing a child lowers it
    subtasks_count: parts.subtasks.pending,
    checklist_subtasks_count: parts.checklist.pending,
    checklist_summary: { done: parts.checklist.done, total: parts.checklist.pending + parts.checklist.done },
    attachments_count: parts.attachments,
    comments_count: parts.comments,
    notes_count: parts.notes,
    last_annex: parts.cover,
    inputs: parts.inputs,
    // whether the card repeats, its rule, and the template it is the card of
    recurrent: parts.recurrence?.active === 1,
    recurrent_info: parts.recurrence ? toWireRecurrence(parts.recurrence) : null,
    card_model_id: parts.modelId,
  });
}

export type CardAnswer = ReturnType<typeof answerOfCard>;

/** Rows grouped by their card, each group in the order the query gave. */
function byCard<R, K extends keyof R>(rows: readonly R[], key: K): Map<number, R[]> {
  const groups = new Map<number, R[]>();
  for (const row of rows) {
    const id = row[key] as number;
    const group = groups.get(id);
    if (group) group.push(row);
    else groups.set(id, [row]);
  }
  return groups;
}

function countsByCard(db: Db, sql: string, ids: string): Map<number, number> {
  const rows = db.prepare(sql).all(ids) as { card_id: number; n: number }[];
  return new Map(rows.map((r) => [r.card_id, r.n]));
}

/**
 * The card as the answers carry it: its record, placements, people and
 * counters. Its values name related cards by title only for a reader who may
 * see them; without a reader (pushes, write answers) by id alone.
 */
export function cardAnswer(db: Db, id: number, reader?: InputReader): CardAnswer | undefined {
  return cardAnswers(db, [id], reader).get(id);
}

/** The answers of the cards with these ids, by id; an id without a card has none. */
export function cardAnswers(db: Db, cardIds: readonly number[], reader?: InputReader): Map<number, CardAnswer> {
  const answers = new Map<number, CardAnswer>();
  if (cardIds.length === 0) return answers;
  const ids = JSON.stringify([...new Set(cardIds)]);
  const cards = db.prepare(`SELECT * FROM cards WHERE id IN ${IDS}`).all(ids) as CardRow[];
  // the per-card read walks the card's index, which holds its links in id order
  const pivots = byCard(db.prepare(`SELECT * FROM card_pivots WHERE card_id IN ${IDS} ORDER BY card_id, id`).all(ids) as CardPivotRow[], "card_id");
  const children = db
    .prepare(
      `SELECT parent_card_id AS card_id, checklist, COALESCE(SUM(date_conclusion IS NULL), 0) AS pending, COALESCE(SUM(date_conclusion IS NOT NULL), 0) AS done
       FROM cards WHERE parent_card_id IN ${IDS} AND deleted_at IS NULL GROUP BY parent_card_id, checklist`,
    )
    .all(ids) as { card_id: number; checklist: number; pending: number; done: number }[];
  const childRows = new Map(children.map((c) => [`${c.card_id}:${c.checklist}`, c]));
  const childCount = (cardId: number, checklist: 0 | 1) => {
    const row = childRows.get(`${cardId}:${checklist}`);
    return { pending: row?.pending ?? 0, done: row?.done ?? 0 };
  };
  const responsables = byCard(
    db
      .prepare(
        `SELECT u.id, u.id AS user_id, u.uuid, u.name, u.email, u.color, r.role, r.card_id AS answer_card_id FROM card_responsables r
         JOIN users u ON u.id = r.user_id WHERE r.card_id IN ${IDS} ORDER BY r.card_id, u.name`,
      )
      .all(ids) as (Responsable & { answer_card_id: number })[],
    "answer_card_id",
  );
  const placements = byCard(
    db
      .prepare(
        `SELECT a.id, a.card_id, a.label_card_id, l.name, l.color FROM label_card_actives a JOIN label_cards l ON l.id = a.label_card_id
         WHERE a.card_id IN ${IDS} ORDER BY a.card_id, l.sort, l.id`,
      )
      .all(ids) as NamedPlacementRow[],
    "card_id",
  );
  const attachments = countsByCard(db, `SELECT card_id, COUNT(*) AS n FROM annexes WHERE card_id IN ${IDS} GROUP BY card_id`, ids);
  const comments = countsByCard(db, `SELECT card_id, COUNT(*) AS n FROM card_comments WHERE card_id IN ${IDS} GROUP BY card_id`, ids);
  const notes = countsByCard(db, `SELECT card_id, COUNT(*) AS n FROM notes WHERE card_id IN ${IDS} AND status = 'Ativa' GROUP BY card_id`, ids);
  const annexes = byCard(db.prepare(`SELECT * FROM annexes WHERE card_id IN ${IDS} ORDER BY card_id, sort, id DESC`).all(ids) as AnnexRow[], "card_id");
  // only a card with a value or a file has inputs: those few are read as the single answer reads them
  const withInputs = new Set(
    db.prepare(`SELECT card_id FROM content_inputs WHERE card_id IN ${IDS} UNION SELECT card_id FROM input_files WHERE card_id IN ${IDS}`).pluck().all(ids, ids) as number[],
  );
  const rules = new Map(
    (db.prepare(`SELECT * FROM card_recurrences WHERE card_id IN ${IDS}`).all(ids) as RecurrenceRow[]).map((r) => [r.card_id, r]),
  );
  const models = new Map((db.prepare(`SELECT * FROM card_models WHERE card_id IN ${IDS}`).all(ids) as CardModelRow[]).map((m) => [m.card_id, m.id]));
  for (const card of cards) {
    const id = card.id;
    answers.set(
      id,
      answerOfCard(card, {
        pivots: pivots.get(id) ?? [],
        subtasks: childCount(id, 0),
        checklist: childCount(id, 1),
        responsables: (responsables.get(id) ?? []).map(({ answer_card_id: _, ...person }) => person),
        placements: (placements.get(id) ?? []).map(toWirePlacement),
        attachments: attachments.get(id) ?? 0,
        comments: comments.get(id) ?? 0,
        notes: notes.get(id) ?? 0,
        cover: coverAmong(db, annexes.get(id) ?? []),
        inputs: withInputs.has(id) ? cardInputsOf(db, id, reader) : [],
        recurrence: rules.get(id),
        modelId: models.get(id) ?? null,
      }),
    );
  }
  return answers;
}
