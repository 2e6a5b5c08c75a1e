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
 * Claims the picks of a pass in one transaction: the open rows are read once
 * and every pick is checked against them as they stand after the earlier claims.
 */
export async function claimPicks(store: ActionStore, picks: PendingAction[], tabId: string): Promise<Claim[]> {
  try {
    return await store.write(async () => {
      const open = await store.table.where("status").anyOf("pending", "sending").toArray();
      const byId = new Map(open.map((a) => [a.id, a]));
      const chains = new Map<string, PendingAction[]>();
      for (const action of open.sort(bySeq)) {
        const chain = chains.get(action.chainKey);
        if (chain) chain.push(action);
        else chains.set(action.chainKey, [action]);
      }
      const closedIds = [...new Set(open.map((a) => a.dependsOn).filter((id): id is string => id !== undefined && !byId.has(id)))];
      const closed = new Map<string, PendingAction["status"] | undefined>();
      (await store.table.bulkGet(closedIds)).forEach((row, i) => closed.set(closedIds[i]!, row?.status));
      const statusOf = (id: string) => byId.get(id)?.status ?? closed.get(id);
      const dependencyOpen = (a: PendingAction) => a.dependsOn !== undefined && isOpen(statusOf(a.dependsOn));

      const claims: Claim[] = [];
      const claimed: PendingAction[] = [];
      for (const pick of picks) {
        const row = byId.get(pick.id);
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
