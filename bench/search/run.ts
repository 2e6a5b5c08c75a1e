// The stand-in's global search over 50,000 cards: median answer time of the
// card query for a few texts, as the person who sees every board and as one
// kept out of a private board. Target: under 50 ms.
// Run: npx tsx bench/search/run.ts
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { migrate, openDatabase } from "../../service/src/db/database";
import { DEMO, seedDemo } from "../../service/src/db/seed";
import { searchCards } from "../../service/src/models/search";

const CARDS = 50_000;
const ROUNDS = 21;
const TARGET_MS = 50;
const WORDS = ["relatório", "cliente", "contrato", "revisão", "campanha", "fatura", "sprint", "entrega", "reunião", "pesquisa"];

async function main() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "vorn-bench-search-"));
  try {
    const db = openDatabase(path.join(dir, "bench.sqlite"));
    migrate(db);
    await seedDemo(db, new Date());
    const company = db.prepare("SELECT id FROM enterprises WHERE uuid = ?").pluck().get(DEMO.enterprise.uuid) as number;
    const boards = db.prepare("SELECT e.id, e.user_id, (SELECT id FROM pipelines p WHERE p.environment_id = e.id ORDER BY sort LIMIT 1) AS column_id FROM environments e WHERE e.enterprise_id = ?").all(company) as { id: number; user_id: number; column_id: number }[];
    const card = db.prepare(`INSERT INTO cards (uuid, enterprise_id, user_id, title, status_changed_at, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)`);
    const pivot = db.prepare("INSERT INTO card_pivots (card_id, pipeline_id, environment_id, sort_card) VALUES (?, ?, ?, ?)");
    db.transaction(() => {
      for (let i = 0; i < CARDS; i++) {
        const board = boards[i % boards.length]!;
        const stamp = `2026-01-01 00:${String(Math.floor(i / 3600) % 60).padStart(2, "0")}:${String(i % 60).padStart(2, "0")}`;
        const id = Number(card.run(`bench-${i}`, company, board.user_id, `${WORDS[i % WORDS.length]} ${i} ${WORDS[(i * 7) % WORDS.length]}`, stamp, stamp, stamp).lastInsertRowid);
        pivot.run(id, board.column_id, board.id, i);
      }
    })();
    const people = Object.fromEntries(
      (["owner", "manager"] as const).map((key) => [key, db.prepare("SELECT id FROM users WHERE email = ?").pluck().get(DEMO.users[key].email) as number]),
    );
    const texts = ["", "contrato", "12345", "nada-assim", "100%"];
    const rows: { who: string; q: string; ms: number; hits: number }[] = [];
    for (const [who, userId] of Object.entries(people)) {
      for (const q of texts) {
        const run = () => searchCards(db, { enterpriseId: company, userId, q, limit: 30 }, { assignedToMe: false, createdByMe: false });
        run(); // warm the statement and the page cache
        const times: number[] = [];
        let hits = 0;
        for (let r = 0; r < ROUNDS; r++) {
          const t0 = performance.now();
          hits = run().length;
          times.push(performance.now() - t0);
        }
        rows.push({ who, q, ms: times.sort((a, b) => a - b)[Math.floor(ROUNDS / 2)]!, hits });
      }
    }
    db.close();
    console.log(`global search over ${CARDS} cards (median of ${ROUNDS}; target under ${TARGET_MS} ms)`);
    for (const r of rows) console.log("  %s %s %s %s", r.who.padEnd(8), JSON.stringify(r.q).padEnd(14), `${r.ms.toFixed(2)} ms`.padStart(10), `${r.hits} hits`.padStart(9));
    const worst = Math.max(...rows.map((r) => r.ms));
    if (worst >= TARGET_MS) throw new Error(`slowest median ${worst.toFixed(2)} ms is over the ${TARGET_MS} ms target`);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
