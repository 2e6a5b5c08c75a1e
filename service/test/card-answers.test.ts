import { beforeEach, describe, expect, it } from "vitest";
import { cardRightsFor } from "../src/auth/access.js";
import { cardAnswer, cardAnswers } from "../src/models/card-answers.js";
import { cardById } from "../src/models/cards.js";
import type { InputReader } from "../src/models/custom-fields.js";
import { addCardLink } from "../src/models/large-board.js";
import { DEMO, companyHeaders as scope, sqlOf, useTestServer } from "./support.js";

const t = useTestServer();
const { db, one, all } = sqlOf(t);

const ownerId = () => one<{ id: number }>("SELECT id FROM users WHERE email = ?", DEMO.users.owner.email).id;
/** The owner's reader, as the routes build it for them. */
const ownerReader = (): InputReader => ({
  userId: ownerId(),
  sees: (cardId) => {
    const card = cardById(db(), cardId);
    return !!card && !card.deleted_at && cardRightsFor(db(), card, ownerId()) !== null;
  },
});
const readers: [string, () => InputReader][] = [
  ["the owner", ownerReader],
  ["a reader who sees every related card", () => ({ userId: ownerId(), sees: () => true })],
  ["a reader who sees none", () => ({ userId: 0, sees: () => false })],
];

const productBoard = () => one<{ id: number }>("SELECT id FROM environments WHERE uuid = ?", DEMO.environments.product.uuid).id;

beforeEach(() => {
  // a card shown in two columns, one of them on another board: the demo data has none
  const card = one<{ card_id: number; pipeline_id: number }>("SELECT card_id, pipeline_id FROM card_pivots WHERE environment_id = ? ORDER BY id LIMIT 1", productBoard());
  const other = one<{ id: number }>("SELECT id FROM pipelines WHERE environment_id != ? AND deleted_at IS NULL ORDER BY id LIMIT 1", productBoard()).id;
  addCardLink(db(), card.card_id, other);
});

describe("card answers read for a page of cards at once", () => {
  it.each(readers)("are each card's answer read alone, byte for byte, for every demo card and %s", (_, reader) => {
    const ids = all<{ id: number }>("SELECT id FROM cards ORDER BY id").map((r) => r.id);
    const batched = cardAnswers(db(), [...ids, 999_999, ids[0]!], reader());
    expect([...batched.keys()].sort((a, b) => a - b)).toEqual(ids);
    for (const id of ids) expect(JSON.stringify(batched.get(id)), `card ${id}`).toBe(JSON.stringify(cardAnswer(db(), id, reader())));
    // every part is read for some card of the demo data, so each batched read is compared
    const answers = [...batched.values()];
    const some = (has: (a: (typeof answers)[number]) => boolean) => answers.some(has);
    expect(some((a) => a.card_pivots.length > 1)).toBe(true);
    expect(some((a) => a.responsable.length > 1)).toBe(true);
    expect(some((a) => a.label_cards_active.length > 1)).toBe(true);
    expect(some((a) => a.subtasks_count > 0) && some((a) => a.checklist_summary.total > 0)).toBe(true);
    expect(some((a) => a.attachments_count > 0) && some((a) => a.last_annex !== null)).toBe(true);
    expect(some((a) => a.comments_count > 0) && some((a) => a.notes_count > 0)).toBe(true);
    expect(some((a) => a.inputs.length > 1)).toBe(true);
    expect(some((a) => a.recurrent_info !== null) && some((a) => a.card_model_id !== null)).toBe(true);
  });

  it("are what the board and a column page answer", async () => {
    const owner = (await t.signIn(DEMO.users.owner.email)).token;
    const board = await t.call("GET", `/api/environment/${productBoard()}/board?per_page=50`, { token: owner, headers: scope });
    expect(board.status).toBe(200);
    const columns = board.body.pipelines as { id: number; cards: { data: { card_id: number; card: unknown }[] } }[];
    const entries = columns.flatMap((column) => column.cards.data);
    expect(entries.length).toBeGreaterThan(5);
    for (const entry of entries) expect(JSON.stringify(entry.card), `card ${entry.card_id}`).toBe(JSON.stringify(cardAnswer(db(), entry.card_id, ownerReader())));
    const fullest = columns.reduce((a, b) => (b.cards.data.length > a.cards.data.length ? b : a));
    const page = await t.call("GET", `/api/pipeline/cards/${fullest.id}?per_page=50`, { token: owner, headers: scope });
    expect(page.status).toBe(200);
    expect((page.body.card_pivot as { data: unknown[] }).data).toEqual(fullest.cards.data);
  });
});
