// The accept and reject calls of received connection invitations, which the
// connections feature hands in at start (it builds on this feature, not the reverse).
export interface ConnectionInviteActions {
  /** Accepts for a company by its numeric id; answers the new connection's uuid when the service gives it. */
  accept: (uuid: string, enterpriseId: number) => Promise<{ connectionUuid?: string }>;
  reject: (uuid: string) => Promise<void>;
}

let actions: ConnectionInviteActions | null = null;

/** The connections feature hands its accept and reject calls in once, at start. */
export function provideConnectionInviteActions(next: ConnectionInviteActions): void {
  actions = next;
}

export function connectionInviteActions(): ConnectionInviteActions {
  if (!actions) throw new Error("connection invitation calls were not provided");
  return actions;
}
