// Where a card sits: its placements (card-column links), which of them is
// its home, and the others it is shared into.
import { isPrivateTask, pivotsOf } from "../people/rights";
import { serverIdOf, type Card } from "../card-record";

type Obj = Record<string, unknown>;

export interface Placement {
  /** The link's id; below 0 for the provisional entry of a card placed nowhere yet. */
  id: number;
  environmentId: number;
  pipelineId: number | null;
  /** This link is the card's home. */
  home: boolean;
  showsOnBoard: boolean;
}

const PROVISIONAL_ID = -1;
export const isProvisional = (p: Placement) => p.id < 0;

function placementOf(entry: Obj): Placement | null {
  const id = serverIdOf(entry.card_pivot_id ?? entry.id);
  const environmentId = serverIdOf(entry.environment_id ?? (entry.environment as Obj | undefined)?.id);
  if (id === undefined || environmentId === undefined) return null;
  const flag = entry.default_environment;
  return {
    id,
    environmentId,
    pipelineId: serverIdOf(entry.pipeline_id) ?? null,
    // the home flag is either 1/true or the id of the home environment itself
    home: flag === true || flag === 1 || (serverIdOf(flag) !== undefined && serverIdOf(flag) === environmentId),
    showsOnBoard: entry.shows_on_board === true,
  };
}

/** The card's placements, or one provisional entry for a card with an environment but no link. */
export function placementsOf(card: Card): Placement[] {
  const entries = pivotsOf(card)
    .map(placementOf)
    .filter((p): p is Placement => p !== null);
  if (entries.length > 0) return entries;
  const environmentId = serverIdOf(card.environment_id) ?? serverIdOf(((card as Obj).environment as Obj | undefined)?.id);
  if (isPrivateTask(card) || environmentId === undefined) return [];
  return [{ id: PROVISIONAL_ID, environmentId, pipelineId: serverIdOf(card.pipeline_id) ?? null, home: true, showsOnBoard: false }];
}

/** The environment placements are judged against: the given one, else the first placement's. */
export function referenceEnvironment(defaultEnvironment: number, entries: Placement[]): number {
  return defaultEnvironment > 0 ? defaultEnvironment : (entries[0]?.environmentId ?? 0);
}

export interface PlacementRows {
  home: Placement | undefined;
  others: Placement[];
}

/** The home (flagged, else the reference environment's, else the first) and the rest. */
export function splitPlacements(card: Card, entries: Placement[], reference: number): PlacementRows {
  const home = entries.find((p) => p.home) ?? entries.find((p) => p.environmentId === reference) ?? entries[0];
  const others = entries.filter((p) => p !== home);
  // a subtask shown on its home board is listed with its shares too
  if (home && serverIdOf(card.parent_card_id) !== undefined && home.showsOnBoard) others.unshift(home);
  return { home, others };
}
