// Every card has two names: the uuid the page gives it before the first
// request, and the numeric id the service answers with. Card writes are keyed
// by the uuid so that all of them share one chain; this map turns one name
// into the other, learnt from every card the page sees and from the local rows.
import type { LocalDatabase } from "../core/db";
import { serverIdOf } from "./card-record";

export class CardIdentities {
  private readonly uuidById = new Map<number, string>();
  private readonly idByUuid = new Map<string, number>();

  constructor(private readonly db?: LocalDatabase) {}

  /** Remembers a pair when both halves are usable. */
  learn(id: unknown, uuid: unknown): void {
    const serverId = serverIdOf(id);
    if (serverId === undefined || typeof uuid !== "string" || uuid === "") return;
    this.uuidById.set(serverId, uuid);
    this.idByUuid.set(uuid, serverId);
  }

  /** Learns from a card or a column entry (card under `card`). */
  learnCard(card: unknown): void {
    if (typeof card !== "object" || card === null) return;
    const record = card as { id?: unknown; uuid?: unknown; card_id?: unknown; card?: unknown };
    this.learn(record.id, record.uuid);
    if (record.card) this.learnCard(record.card);
  }

  uuidOf(id: unknown): string | undefined {
    const serverId = serverIdOf(id);
    return serverId === undefined ? undefined : this.uuidById.get(serverId);
  }

  idOf(uuid: string): number | undefined {
    return this.idByUuid.get(uuid);
  }

  /** Looks in the local rows when the map does not know; what is found is remembered. */
  async resolveUuid(id: unknown): Promise<string | undefined> {
    const known = this.uuidOf(id);
    const serverId = serverIdOf(id);
    if (known || serverId === undefined || !this.db) return known;
    try {
      const row = await this.db.cards.where("serverId").equals(serverId).first();
      if (row && typeof row.uuid === "string") this.learn(serverId, row.uuid);
      return row?.uuid as string | undefined;
    } catch {
      return undefined;
    }
  }

  async resolveId(uuid: string): Promise<number | undefined> {
    const known = this.idOf(uuid);
    if (known !== undefined || !this.db) return known;
    try {
      const row = await this.db.cards.where("uuid").equals(uuid).first();
      if (row) this.learn(row.serverId, uuid);
      return serverIdOf(row?.serverId);
    } catch {
      return undefined;
    }
  }

  /**
   * The chain name of a card given by id or uuid: its uuid when known (a card
   * still being created is known only so), else its id as text.
   */
  async chainIdOf(card: string | number): Promise<string> {
    if (typeof card === "string" && card.includes("-")) return card;
    return (await this.resolveUuid(card)) ?? String(card);
  }
}
