import type { FastifyInstance, FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";

/**
 * Test mode only: answers of chosen routes held back for a while, so an
 * end-to-end test can act while a write is still on its way. A delay names a
 * method and a path (without the query) and applies before the route runs.
 */
const Delay = z.object({
  method: z.enum(["GET", "POST", "PUT", "PATCH", "DELETE"]),
  path: z.string().trim().startsWith("/api/", "path começa com /api/.").max(300),
  ms: z.number().int().min(0).max(30_000),
});
const open = { access: "public" } as const;
const MAX_DELAYS = 50;

export class RouteDelays {
  private readonly delays = new Map<string, number>();

  private static key(method: string, path: string) {
    return `${method.toUpperCase()} ${path}`;
  }

  set(method: string, path: string, ms: number): void {
    if (ms === 0) this.delays.delete(RouteDelays.key(method, path));
    else if (this.delays.size < MAX_DELAYS || this.delays.has(RouteDelays.key(method, path))) this.delays.set(RouteDelays.key(method, path), ms);
  }

  clear(): void {
    this.delays.clear();
  }

  list() {
    return [...this.delays.entries()].map(([key, ms]) => ({ route: key, ms }));
  }

  /** Holds the request back when its route is delayed. */
  async hold(request: FastifyRequest): Promise<void> {
    const ms = this.delays.get(RouteDelays.key(request.method, request.url.split("?")[0]!));
    if (ms) await new Promise((resolve) => setTimeout(resolve, ms));
  }

  /** The hook on the routes that may be delayed, and the controls under the given prefix. */
  async install(app: FastifyInstance, prefix: string): Promise<void> {
    app.addHook("preHandler", async (request) => {
      if (!request.url.startsWith("/api/__test")) await this.hold(request);
    });
    const controls: FastifyPluginAsync = async (scope) => {
      scope.get("/", { config: open }, async () => ({ data: this.list() }));
      scope.post<{ Body: z.infer<typeof Delay> }>("/", { config: { ...open, body: Delay } }, async (request) => {
        this.set(request.body.method, request.body.path, request.body.ms);
        return { data: this.list() };
      });
      scope.delete("/", { config: open }, async () => {
        this.clear();
        return { message: "Atrasos removidos." };
      });
    };
    await app.register(controls, { prefix });
  }
}
