import type { FastifyInstance, FastifyPluginAsync, FastifyReply, FastifyRequest } from "fastify";
import { z } from "zod";

/**
 * Test mode only: answers of chosen routes held back for a while, so an
 * end-to-end test can act while a write is still on its way, or refused with
 * a status without running the route. A rule names a method and a path
 * (without the query) and applies before the route runs. Lifting a rule lets
 * the requests it still holds go on at once, so a test can hold an answer for
 * as long as it needs to look at the page meanwhile, then release it.
 */
const Delay = z.object({
  method: z.enum(["GET", "POST", "PUT", "PATCH", "DELETE"]),
  path: z.string().trim().startsWith("/api/", "path começa com /api/.").max(300),
  ms: z.number().int().min(0).max(30_000),
  status: z.number().int().min(400).max(599).optional(),
});

interface Rule {
  ms: number;
  status?: number;
}
interface HeldRule extends Rule {
  /** Ends the wait of the requests this rule holds. */
  lift: () => void;
  lifted: Promise<void>;
}
const open = { access: "public" } as const;
const MAX_DELAYS = 50;

export class RouteDelays {
  private readonly delays = new Map<string, HeldRule>();

  private static key(method: string, path: string) {
    return `${method.toUpperCase()} ${path}`;
  }

  set(method: string, path: string, rule: Rule): void {
    const key = RouteDelays.key(method, path);
    if (rule.ms === 0 && rule.status === undefined) this.lift(key);
    else if (this.delays.size < MAX_DELAYS || this.delays.has(key)) {
      let lift = () => {};
      const lifted = new Promise<void>((resolve) => (lift = resolve));
      // a rule set again keeps holding what its earlier form held, for that one's time
      this.delays.set(key, { ...rule, lift, lifted });
    }
  }

  private lift(key: string): void {
    this.delays.get(key)?.lift();
    this.delays.delete(key);
  }

  clear(): void {
    for (const key of [...this.delays.keys()]) this.lift(key);
  }

  list() {
    return [...this.delays.entries()].map(([key, { ms, status }]) => ({ route: key, ms, ...(status === undefined ? {} : { status }) }));
  }

  /** Holds the request back when its route is delayed, until its time is up or the rule is lifted; answers the rule's refusal in place of the route. */
  async hold(request: FastifyRequest, reply: FastifyReply): Promise<void> {
    const rule = this.delays.get(RouteDelays.key(request.method, request.url.split("?")[0]!));
    if (!rule) return;
    if (rule.ms > 0) {
      let timer: ReturnType<typeof setTimeout> | undefined;
      await Promise.race([new Promise((resolve) => (timer = setTimeout(resolve, rule.ms))), rule.lifted]);
      clearTimeout(timer);
    }
    if (rule.status !== undefined) await reply.code(rule.status).send({ message: "Recusado pelo teste.", errors: { test: ["Recusado pelo teste."] } });
  }

  /** The hook on the routes that may be delayed, and the controls under the given prefix. */
  async install(app: FastifyInstance, prefix: string): Promise<void> {
    app.addHook("preHandler", async (request, reply) => {
      if (!request.url.startsWith("/api/__test")) await this.hold(request, reply);
    });
    const controls: FastifyPluginAsync = async (scope) => {
      scope.get("/", { config: open }, async () => ({ data: this.list() }));
      scope.post<{ Body: z.infer<typeof Delay> }>("/", { config: { ...open, body: Delay } }, async (request) => {
        const { ms, status } = request.body;
        this.set(request.body.method, request.body.path, status === undefined ? { ms } : { ms, status });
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
