import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import Database, { type Statement } from "better-sqlite3";
import { LRUCache } from "lru-cache";

export type Db = Database.Database;

/** Statements a connection keeps compiled, by their text. */
const KEPT_STATEMENTS = 1000;

const migrationsDir = path.join(path.dirname(fileURLToPath(import.meta.url)), "migrations");

/** Opens (creating when needed) the database file and brings its schema up to date. */
export function openDatabase(file: string): Db {
  if (file !== ":memory:") fs.mkdirSync(path.dirname(file), { recursive: true });
  const db = new Database(file);
  db.pragma("journal_mode = WAL");
  // a commit waits for no disk flush (the log is flushed at each checkpoint): in WAL mode the file stays
  // whole after a crash, and a flush per commit was most of a small write's time (0.7 ms of each form submission)
  db.pragma("synchronous = NORMAL");
  db.pragma("foreign_keys = ON");
  db.pragma("busy_timeout = 5000");
  // bulk writes (imports) dirty the same scattered index pages commit after commit: copying them
  // back to the file every 10,000 pages (40 MB of log) rather than every 1,000 writes each once for many commits
  db.pragma("wal_autocheckpoint = 10000");
  migrate(db);
  keepPreparedStatements(db);
  return db;
}

/** How a statement hands back its rows: whole rows, or as its `pluck`, `expand` or `raw` modes give them. */
type RowMode = "rows" | "pluck" | "expand" | "raw";
const MODES = ["pluck", "expand", "raw"] as const;

/**
 * The models prepare their statements at each call, and compiling one costs
 * more than running most of them (a third of a form submission's time): the
 * connection hands the same statement back for the same text. A row mode
 * (`.pluck()` and the like) answers the statement kept for that text in that
 * mode, so no caller changes the rows another one holding the statement
 * reads. One still walking its rows (`iterate`) is not shared; that call gets
 * a statement of its own.
 */
export function keepPreparedStatements(db: Db, size = KEPT_STATEMENTS): void {
  const compile = db.prepare.bind(db);
  const kept = new LRUCache<string, Statement>({ max: size });
  const statementFor = (source: string, mode: RowMode): Statement => {
    const key = `${mode}\n${source}`;
    const shared = kept.get(key);
    if (shared !== undefined && !shared.busy) return shared;
    const fresh = compile(source);
    if (mode !== "rows") fresh[mode](true);
    for (const other of MODES) fresh[other] = ((toggle = true) => statementFor(source, toggle ? other : "rows")) as Statement[typeof other];
    if (shared === undefined) kept.set(key, fresh);
    return fresh;
  };
  db.prepare = ((source: string) => statementFor(source, "rows")) as Db["prepare"];
}

/** Applies, in name order, every migration file not applied yet; each in its own transaction. */
export function migrate(db: Db): void {
  db.exec("CREATE TABLE IF NOT EXISTS schema_migrations (name TEXT PRIMARY KEY, applied_at TEXT NOT NULL)");
  const applied = new Set(
    db.prepare("SELECT name FROM schema_migrations").pluck().all() as string[],
  );
  const files = fs.readdirSync(migrationsDir).filter((f) => /^\d{3}_[\w-]+\.sql$/.test(f)).sort();
  const record = db.prepare("INSERT INTO schema_migrations (name, applied_at) VALUES (?, ?)");
  for (const file of files) {
    if (applied.has(file)) continue;
    const sql = fs.readFileSync(path.join(migrationsDir, file), "utf8");
    db.transaction(() => {
      db.exec(sql);
      record.run(file, new Date().toISOString());
    })();
  }
}
