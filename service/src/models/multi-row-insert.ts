import type { Statement } from "better-sqlite3";
import type { Db } from "../db/database.js";

/**
 * An inserter of many rows of one shape: `INSERT … VALUES (…), (…), …` with
 * at most `perStatement` rows a statement, each statement prepared once per
 * size it is needed at and kept. Rows go in in the order given, so the
 * table's own ids follow that order. One call binds fewer values than
 * SQLite's limit (32766) as long as `perStatement` × the row's width does.
 *
 * `head` is the statement up to VALUES; `tuple` one row's values, "?" for
 * each bound one and literals for the ones every row shares, e.g. "(?, ?, 1)".
 */
export function multiRowInsert(db: Db, head: string, tuple: string, perStatement: number) {
  const statements = new Map<number, Statement>();
  const statementOf = (rows: number): Statement => {
    let statement = statements.get(rows);
    if (!statement) {
      statement = db.prepare(`${head} VALUES ${Array.from({ length: rows }, () => tuple).join(", ")}`);
      statements.set(rows, statement);
    }
    return statement;
  };
  return (rows: readonly (readonly unknown[])[]): void => {
    for (let start = 0; start < rows.length; start += perStatement) {
      const chunk = rows.slice(start, start + perStatement);
      statementOf(chunk.length).run(chunk.flat());
    }
  };
}
