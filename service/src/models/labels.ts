import type { Db } from "../db/database.js";

export interface LabelRow {
  id: number;
  environment_id: number;
  name: string;
  color: string;
  sort: number;
  created_at: string;
  updated_at: string;
}

export const toWireLabel = (l: LabelRow) => ({ id: l.id, name: l.name, color: l.color, environment_id: l.environment_id, sort: l.sort });

export function labelsOfEnvironment(db: Db, environmentId: number): LabelRow[] {
  return db.prepare("SELECT * FROM label_cards WHERE environment_id = ? ORDER BY sort, id").all(environmentId) as LabelRow[];
}

export function labelById(db: Db, id: number): LabelRow | undefined {
  return db.prepare("SELECT * FROM label_cards WHERE id = ?").get(id) as LabelRow | undefined;
}

export function insertLabel(db: Db, l: Omit<LabelRow, "id" | "updated_at">): number {
  return Number(
    db
      .prepare("INSERT INTO label_cards (environment_id, name, color, sort, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?)")
      .run(l.environment_id, l.name, l.color, l.sort, l.created_at, l.created_at).lastInsertRowid,
  );
}

export function updateLabel(db: Db, l: LabelRow): void {
  db.prepare("UPDATE label_cards SET name = ?, color = ?, updated_at = ? WHERE id = ?").run(l.name, l.color, l.updated_at, l.id);
}

export function deleteLabel(db: Db, id: number): void {
  db.prepare("DELETE FROM label_cards WHERE id = ?").run(id);
}

/** The cards a label is placed on. */
export function cardsWithLabel(db: Db, labelId: number): number[] {
  return db.prepare("SELECT card_id FROM label_card_actives WHERE label_card_id = ? ORDER BY card_id").pluck().all(labelId) as number[];
}

export interface PlacementRow {
  id: number;
  card_id: number;
  label_card_id: number;
}

/** A placement with its label's name and colour, as `toWirePlacement` reads it. */
export type NamedPlacementRow = PlacementRow & { name: string; color: string };

export function toWirePlacement(r: NamedPlacementRow) {
  return {
    id: r.id,
    card_id: r.card_id,
    label_card_id: r.label_card_id,
    active: 1,
    label_card: { id: r.label_card_id, name: r.name, color: r.color },
  };
}

export function placementById(db: Db, id: number): PlacementRow | undefined {
  return db.prepare("SELECT id, card_id, label_card_id FROM label_card_actives WHERE id = ?").get(id) as PlacementRow | undefined;
}

/** Places a label on a card once; placing it again answers the existing placement. */
export function placeLabel(db: Db, cardId: number, labelId: number, stamp: string): number {
  db.prepare("INSERT OR IGNORE INTO label_card_actives (card_id, label_card_id, created_at) VALUES (?, ?, ?)").run(cardId, labelId, stamp);
  return db.prepare("SELECT id FROM label_card_actives WHERE card_id = ? AND label_card_id = ?").pluck().get(cardId, labelId) as number;
}

export function unplaceLabel(db: Db, cardId: number, labelId: number): boolean {
  return db.prepare("DELETE FROM label_card_actives WHERE card_id = ? AND label_card_id = ?").run(cardId, labelId).changes > 0;
}

export function deletePlacement(db: Db, id: number): void {
  db.prepare("DELETE FROM label_card_actives WHERE id = ?").run(id);
}
