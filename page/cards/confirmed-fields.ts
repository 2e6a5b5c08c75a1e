// The last values of a card's fields the service is known to hold, per card
// chain, while changes of it are unconfirmed. A refused change puts these
// back, not the optimistic value of an earlier change that failed too.
type Obj = Record<string, unknown>;

export class ConfirmedFields {
  private readonly byChain = new Map<string, Obj>();

  /** Starts afresh: nothing of the card is in flight. */
  reset(chain: string): void {
    this.byChain.delete(chain);
  }

  /** The confirmed values of the fields, taking from `current` the ones not yet recorded; a field known nowhere is left out. */
  previousOf(chain: string, fields: string[], current: Obj): Obj {
    let base = this.byChain.get(chain);
    if (!base) {
      base = {};
      this.byChain.set(chain, base);
    }
    const out: Obj = {};
    for (const f of fields) {
      if (!(f in base) && f in current) base[f] = current[f];
      if (f in base) out[f] = base[f];
    }
    return out;
  }

  /** The service accepted these values. */
  confirm(chain: string, values: Obj): void {
    const base = this.byChain.get(chain);
    if (base) Object.assign(base, values);
  }
}
