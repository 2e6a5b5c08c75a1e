// The cross-tab claim. Every tab shares the queue, so taking an action
// (pending to sending) happens in one read-write transaction that re-checks
// what the pick was based on: of several tabs only one wins a claim. A send
// left behind by a tab that is gone is put back to pending.
import type { ActionStore } from "./actionStore";
import { bySeq, isOpen } from "./actionStore";
import type { TabPresence } from "./tabPresence";
import type { PendingAction } from "./types";

/** The claimed row, "dependency-dropped" when what it waited for will never land, undefined when lost. */
export type Claim = PendingAction | "dependency-dropped" | undefined;

/**
 * Claims the picks of a pass in one transaction. What a pick was chosen on is
 * read again there, and no more: the picks themselves, the sends in flight,
 * the pending actions older than the newest pick and the dependencies of
 * these. Every pick is checked as the rows stand after the earlier claims.
 */
export async function claimPicks(store: ActionStore, picks: PendingAction[], tabId: string): Promise<Claim[]> {
  if (picks.length === 0) return [];
  const newest = Math.max(...picks.map((p) => p.seq));
  try {
    return await store.write(async () => {
      const [fresh, sending, older] = await Promise.all([
        store.table.bulkGet(picks.map((p) => p.id)),
        store.table.where("status").equals("sending").toArray(),
        store.table
          .where("[status+seq]")
          .between(["pending", -Infinity], ["pending", newest], true, false)
          .toArray(),
      ]);
      const known = new Map<string, PendingAction>();
      for (const row of [...older, ...sending, ...fresh]) if (row) known.set(row.id, row);
      const dependencyIds = [...known.values()]
        .map((a) => a.dependsOn)
        .filter((id): id is string => id !== undefined && !known.has(id));
      for (const row of await store.table.bulkGet([...new Set(dependencyIds)])) if (row) known.set(row.id, row);
      const statusOf = (id: string) => known.get(id)?.status;
      const dependencyOpen = (a: PendingAction) => a.dependsOn !== undefined && isOpen(statusOf(a.dependsOn));
      const chains = new Map<string, PendingAction[]>();
      for (const action of [...known.values()].sort(bySeq)) {
        if (!isOpen(action.status)) continue;
        const chain = chains.get(action.chainKey);
        if (chain) chain.push(action);
        else chains.set(action.chainKey, [action]);
      }

      const claims: Claim[] = [];
      const claimed: PendingAction[] = [];
      for (const pick of picks) {
        const row = known.get(pick.id);
        if (!row || row.status !== "pending" || !store.mine(row)) {
          claims.push(undefined);
          continue;
        }
        const dependency = row.dependsOn === undefined ? undefined : statusOf(row.dependsOn);
        if (dependency === "failed" || dependency === "canceled") {
          claims.push("dependency-dropped");
          continue;
        }
        const chain = chains.get(row.chainKey) ?? [];
        const held =
          chain.some((a) => a.status === "sending") ||
          dependencyOpen(row) ||
          chain.some((a) => a.status === "pending" && a.seq < row.seq && !dependencyOpen(a));
        if (held) {
          claims.push(undefined);
          continue;
        }
        const taken: PendingAction = { ...row, status: "sending", sendingTab: tabId };
        Object.assign(row, taken);
        claimed.push(taken);
        claims.push(taken);
      }
      if (claimed.length > 0) await store.table.bulkPut(claimed);
      return claims;
    });
  } catch {
    return picks.map(() => undefined);
  }
}

/**
 * Puts back to pending the actions left in "sending" by a tab that is gone;
 * actions a live tab is sending stay as they are. Answers how many were put back.
 */
export async function resetOrphanedSends(store: ActionStore, presence: TabPresence, tabId: string): Promise<number> {
  try {
    const sending = await store.table.where("status").equals("sending").toArray();
    const orphans: PendingAction[] = [];
    for (const action of sending) {
      const owner = action.sendingTab;
      if (owner !== undefined && (owner === tabId || (await presence.isAlive(owner)))) continue;
      orphans.push(action);
    }
    if (orphans.length === 0) return 0;
    return await store.write(async () => {
      let count = 0;
      for (const orphan of orphans) {
        const owner = orphan.sendingTab;
        const reset = await store.mergeRow(
          orphan.id,
          { status: "pending", sendingTab: undefined },
          (row) => row.status === "sending" && row.sendingTab === owner,
        );
        if (reset) count++;
      }
      return count;
    });
  } catch {
    return 0;
  }
}
