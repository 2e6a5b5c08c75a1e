// Test mode: holds spreadsheet jobs at their steps (before they start, after
// their first batch) so that a test sees every state a job passes through.
import type { Services } from "../services.js";

export class JobGate {
  private holding = false;
  private readonly waiting: (() => void)[] = [];

  /** Starts or stops holding; stopping lets every waiting job go on. */
  hold(on: boolean): void {
    this.holding = on;
    if (!on) for (const go of this.waiting.splice(0)) go();
  }

  /** Passes at once unless holding; then when a test releases this step. */
  pass(): Promise<void> {
    return this.holding ? new Promise((resolve) => this.waiting.push(resolve)) : Promise.resolve();
  }

  /** Releases the oldest waiting step; whether there was one. */
  step(): boolean {
    const go = this.waiting.shift();
    go?.();
    return go !== undefined;
  }

  get waitingCount(): number {
    return this.waiting.length;
  }
}

const gates = new WeakMap<Services, JobGate>();

export function jobGateOf(services: Services): JobGate {
  let gate = gates.get(services);
  if (!gate) gates.set(services, (gate = new JobGate()));
  return gate;
}
