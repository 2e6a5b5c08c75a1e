// A column has three names: the temporary number the board gives it when it
// is created on this page, the uuid made with it, and the service's id. Every
// write of a column is keyed by its uuid, so the edits of a column still being
// created wait on its create and go out with the service's id.
import type { QueryClient } from "@tanstack/react-query";
import type { LocalDatabase } from "../../core/db";
import { BOARD_FAMILY } from "../../cards";

type Obj = Record<string, unknown>;

/** Ids from the creation time in milliseconds on (or fractional, or not positive) are the page's own. */
const TEMPORARY_FROM = 1e11;

export const isUuid = (v: unknown): v is string => typeof v === "string" && /^[0-9a-f]{8}-[0-9a-f]{4}-/i.test(v);

/** A column id the service gave: a positive whole number below the temporary range. */
export function serviceColumnId(value: unknown): number | undefined {
  const n = typeof value === "string" && /^\d+$/.test(value.trim()) ? Number(value) : value;
  return typeof n === "number" && Number.isInteger(n) && n > 0 && n < TEMPORARY_FROM ? n : undefined;
}

export class ColumnIdentities {
  private readonly uuidByName = new Map<string, string>();
  private readonly idByUuid = new Map<string, number>();

  constructor(
    private readonly db: LocalDatabase,
    private readonly client: QueryClient | null,
  ) {}

  /** Remembers that `name` (a temporary or service id) is the column `uuid`. */
  learn(name: unknown, uuid: unknown): void {
    if (!isUuid(uuid) || name === undefined || name === null || name === "") return;
    this.uuidByName.set(String(name), uuid);
    const id = serviceColumnId(name);
    if (id !== undefined) this.idByUuid.set(uuid, id);
  }

  /** The uuid of a column named by id: learnt, else from a cached board column (`id` or `client_key`), else from its local row. */
  async uuidOf(name: number | string): Promise<string | undefined> {
    if (isUuid(name)) return name;
    const known = this.uuidByName.get(String(name));
    if (known) return known;
    const cached = this.fromBoards(name);
    if (cached) {
      this.learn(name, cached);
      return cached;
    }
    const id = serviceColumnId(name);
    if (id === undefined) return undefined;
    const row = await this.db.pipelines.where("serverId").equals(id).first().catch(() => undefined);
    if (isUuid(row?.uuid)) this.learn(id, row.uuid);
    return isUuid(row?.uuid) ? row.uuid : undefined;
  }

  /** The service id of a column by uuid, once its create has answered. */
  async serviceIdOf(uuid: string): Promise<number | undefined> {
    const known = this.idByUuid.get(uuid);
    if (known !== undefined) return known;
    // columns are not indexed by uuid; an environment has few of them
    const row = await this.db.pipelines.filter((r) => r.uuid === uuid).first().catch(() => undefined);
    const id = serviceColumnId(row?.serverId);
    if (id !== undefined) this.learn(id, uuid);
    return id;
  }

  private fromBoards(name: number | string): string | undefined {
    if (!this.client) return undefined;
    for (const query of this.client.getQueryCache().findAll({ queryKey: [BOARD_FAMILY] })) {
      const columns = (query.state.data as { pipelines?: unknown } | undefined)?.pipelines;
      if (!Array.isArray(columns)) continue;
      const match = (columns as Obj[]).find((c) => String(c.id) === String(name) || (c.client_key !== undefined && c.client_key !== null && String(c.client_key) === String(name)));
      if (match && isUuid(match.uuid)) return match.uuid;
    }
    return undefined;
  }
}
