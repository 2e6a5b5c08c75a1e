import type { FastifyInstance } from "fastify";

/**
 * Runs work that falls due on the stand-in's clock: every little while, and
 * whenever test mode moves the clock. A failing run is logged and the next one
 * tries again. Answers the function that stops it.
 */
export function startDueRunner(app: FastifyInstance, what: string, work: () => void, everyMs: number): () => void {
  const run = () => {
    try {
      work();
    } catch (error) {
      app.log.error({ message: (error as Error).message }, `${what} run failed`);
    }
  };
  const timer = setInterval(run, everyMs);
  timer.unref();
  const stopListening = app.services.clock.onMove(run);
  return () => {
    clearInterval(timer);
    stopListening();
  };
}
