// What the local seeding did, for people and end-to-end tests looking through
// the debug handle: the last outcomes, and counts per source and outcome.

export type SeedSource = "board" | "coluna" | "card";
export type SeedOutcome = "sem-alvo" | "bloqueado-por-visao" | "cache-ocupado" | "disco-vazio" | "semeado" | "erro";

export interface SeedTimes {
  efeitoEm?: number;
  leituraMs?: number;
  pinturaMs?: number;
  [name: string]: number | undefined;
}

export interface SeedLogEntry {
  em: number;
  fonte: SeedSource;
  alvo: number | string;
  resultado: SeedOutcome;
  detalhe?: unknown;
  tempos?: SeedTimes;
}

const LOG_SIZE = 200;

export class BoardSeedDiagnostics {
  private readonly log: SeedLogEntry[] = [];
  private readonly counters = new Map<string, number>();

  constructor(
    private readonly sinceStart: () => number = () => (typeof performance !== "undefined" ? performance.now() : Date.now()),
    private readonly frame: ((run: () => void) => void) | null = typeof requestAnimationFrame === "function" ? (run) => requestAnimationFrame(run) : null,
  ) {}

  /** Milliseconds since the page started, on the log's clock. */
  now(): number {
    return this.sinceStart();
  }

  private count(name: string): void {
    this.counters.set(name, (this.counters.get(name) ?? 0) + 1);
  }

  /** Appends an outcome stamped with the time since the page started; the oldest go beyond 200. */
  appendSeedLog(entry: Omit<SeedLogEntry, "em">): SeedLogEntry {
    const stamped: SeedLogEntry = { em: Math.round(this.sinceStart()), ...entry, alvo: entry.alvo ?? 0 };
    this.log.push(stamped);
    if (this.log.length > LOG_SIZE) this.log.splice(0, this.log.length - LOG_SIZE);
    this.count(`${entry.fonte}:${entry.resultado}`);
    return stamped;
  }

  /** Two frames after the call, the entry's `tempos.pinturaMs` = milliseconds since it. */
  measureSeedPaint(entry: SeedLogEntry): void {
    const frame = this.frame;
    if (!entry.tempos || !frame) return;
    const start = this.sinceStart();
    frame(() =>
      frame(() => {
        entry.tempos!.pinturaMs = Math.round(this.sinceStart() - start);
      }),
    );
  }

  /** One run of a seeding step's set-up (each draw of the view holding it). */
  countSeedHook(source: SeedSource): void {
    this.count(`hook-chamado:${source}`);
  }

  seedLog(): SeedLogEntry[] {
    return this.log.map((e) => ({ ...e, ...(e.tempos ? { tempos: { ...e.tempos } } : {}) }));
  }

  seedSummary(): Record<string, number> {
    return { _lido_em_ms: Math.round(this.sinceStart()), ...Object.fromEntries(this.counters) };
  }
}

/** The page's one diagnostics list, read through the debug handle. */
export const boardSeedDiagnostics = new BoardSeedDiagnostics();
