import { build, createServer, defineConfig, type Plugin, type Rolldown } from "vite";
import { createHash } from "node:crypto";
import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";
import { VitePWA } from "vite-plugin-pwa";
import { planChunks } from "./scripts/signed-in-chunks.js";
import { signedOutModules, withSources } from "./scripts/sign-in-styles.js";
import { STATIC_SIGN_IN_GATE, STATIC_SIGN_IN_STYLE, withStaticSignIn } from "./scripts/static-sign-in.js";
import { KANBAN_ADDRESS } from "./board/view-address.js";

// The worker precaches the page's own files and answers navigations with the host document; the page registers it itself.
const pwa = VitePWA({
  injectRegister: false,
  registerType: "prompt",
  includeManifestIcons: false,
  manifest: {
    name: "Vorn",
    short_name: "Vorn",
    start_url: "/",
    scope: "/",
    display: "standalone",
    background_color: "#0b1315",
    theme_color: "#0b1315",
    lang: "en",
    icons: [],
  },
  workbox: {
    globPatterns: ["**/*.{js,css,html,svg,png,woff2,json,webmanifest}"],
    // The plugin lists the manifest itself.
    globIgnores: ["**/apple-app-site-association*", "**/*.mjs", "manifest.webmanifest"],
    maximumFileSizeToCacheInBytes: 16 * 1024 * 1024,
    navigateFallback: "/index.html",
    navigateFallbackDenylist: [/^\/api\//],
    cleanupOutdatedCaches: true,
    importScripts: ["sw-static-routes.js"],
    clientsClaim: false,
    skipWaiting: false,
  },
});

// The packages the entry needs make one chunk apart from the page's own code,
// which the document preloads beside the entry: a change to the page's code
// leaves its cached copy valid, and one file costs one request where each
// counts before the first paint (six at a time in a browser, one handler call
// each in the shell). Packages that only lazily loaded modules use stay with
// those modules: the push client, the query cache and the local database load
// with the signed-in application.
const START_PACKAGES = new RegExp(
  "^(" +
    [
      "react|react-dom|scheduler|react-router|nuqs",
      "axios",
      "@radix-ui/.*|radix-ui|@floating-ui/.*|sonner|next-themes|tailwind-merge|clsx|class-variance-authority|lucide-react|aria-hidden|react-remove-scroll.*|use-callback-ref|use-sidecar|tslib|get-nonce|detect-node-es",
      "i18next.*|react-i18next|html-parse-stringify|void-elements",
    ].join("|") +
    ")$",
);

function packageOf(id: string): string | null {
  const match = /[\\/]node_modules[\\/]((?:@[^\\/]+[\\/])?[^\\/]+)/.exec(id);
  return match ? match[1]!.replace("\\", "/") : null;
}

// The icons that only lazily loaded screens and parts draw make one chunk: left
// to the bundler, each is a file of its own (a few hundred bytes, one for each
// set of screens that draws it), and a board's first tiles waited for some
// seventy of them, each a request the page starts on its main thread. An icon
// the bundler already keeps inside one part's chunk stays there: the sign-in
// page's showcase would otherwise load all of them for its one spinner.
const ICON = /[\\/]node_modules[\\/]lucide-react[\\/]dist[\\/]esm[\\/]icons[\\/]/;
let separateIcons = new Set<string>();
const iconChunk = (id: string): string | null => (separateIcons.has(id) ? "icons" : null);
/** The icons that the planning build put in chunks holding nothing but icons. */
const iconsOnTheirOwn = (chunks: readonly { moduleIds: readonly string[] }[]) =>
  new Set(chunks.filter((chunk) => chunk.moduleIds.every((id) => ICON.test(id))).flatMap((chunk) => chunk.moduleIds));

function packageChunk(id: string): string | null {
  const name = packageOf(id);
  if (!name) return null;
  return START_PACKAGES.test(name) ? "packages" : "vendor";
}

// A signed-out start (and every start after a sign-out) lands on the sign-in
// page, so its module and what it imports download beside the entry instead of
// after the first render asks for them.
const FIRST_SCREEN = "auth/login/LoginPage.tsx";
// The parts the sign-in page loads on its own beside its form: as it shows (in
// the shell, the update check too), the language menu once the visitor reaches
// for its pill, and the update's dialog once there is one to offer.
const FIRST_SCREEN_PARTS = [
  "auth/login/ShowcasePanel.tsx",
  "core/translations/LanguageSwitcher.tsx",
  "core/translations/LanguageMenu.tsx",
  "desktop-bridge/update/DesktopUpdateDialog.tsx",
  "desktop-bridge/update/UpdateOffer.tsx",
];

type Bundle = Rolldown.OutputBundle;
type Chunk = Rolldown.OutputChunk;

/** Chunks reachable from `names` through static imports, not passing through `known`. */
function staticallyReached(bundle: Bundle, names: string[], known = new Set<string>()): Set<string> {
  const found = new Set<string>();
  const visit = (name: string) => {
    if (known.has(name) || found.has(name)) return;
    found.add(name);
    const chunk = bundle[name];
    if (chunk?.type === "chunk") chunk.imports.forEach(visit);
  };
  names.forEach(visit);
  return found;
}

const chunksOf = (bundle: Bundle) => Object.values(bundle).filter((file): file is Chunk => file.type === "chunk");
const initialChunks = (bundle: Bundle) => staticallyReached(bundle, chunksOf(bundle).filter((chunk) => chunk.isEntry && !chunk.isDynamicEntry).map((chunk) => chunk.fileName));

/** The chunk holding `module` (a merged chunk has no facade of its own). */
function chunkOf(bundle: Bundle, module: string): Chunk {
  const chunk = chunksOf(bundle).find((candidate) => candidate.moduleIds.some((id) => id.endsWith(module)));
  if (!chunk) throw new Error(`no chunk for ${module}`);
  return chunk;
}

function preloadFirstScreen(): Plugin {
  return {
    name: "vorn:preload-first-screen",
    transformIndexHtml: {
      order: "post",
      handler(_html, { bundle }) {
        if (!bundle) return;
        const wanted = [...staticallyReached(bundle, [chunkOf(bundle, FIRST_SCREEN).fileName], initialChunks(bundle))];
        return wanted.map((name) => ({
          tag: "link",
          attrs: { rel: "modulepreload", crossorigin: true, href: `/${name}` },
          injectTo: "head" as const,
        }));
      },
    },
  };
}

// With a session stored (the keys the sign-in keeps it under) the first screen
// is the signed-in application: its chunks download beside the entry instead
// of once the entry has run, and at the start address or a company's address
// so do the company frame's (the sidebar layout the route tree loads on
// demand). Served by the page's worker, from its cache, the default language's
// file, which the application's first render waits for, comes with them, and at
// a board's address the board view's chunks, which the board's route module
// would ask for only once the application's chunk has run. From the network
// they would take the connections the start's own chunks and the board's answer
// need, which the page's modules ask for first. A signed-out start fetches none
// of them, so they are no part of the sign-in page's first paint.
const SIGNED_IN_APP = fileURLToPath(new URL("./app/SignedInApp.tsx", import.meta.url));
const COMPANY_FRAME = "layout/SidebarLayout.tsx";
// The view a board's address opens, whose chunks are merged into one (scripts/signed-in-chunks.ts).
const OPENING_VIEW = "board/kanban/KanbanBoard.tsx";
const DEFAULT_LANGUAGE_FILE = "public/locales/pt-BR/translation.json";

function preloadSignedInStart(): Plugin {
  return {
    name: "vorn:preload-signed-in-start",
    transformIndexHtml: {
      order: "post",
      handler(_html, { bundle }) {
        if (!bundle) return;
        const initial = initialChunks(bundle);
        const start = staticallyReached(bundle, [chunkOf(bundle, SIGNED_IN_APP).fileName], initial);
        const frame = staticallyReached(bundle, [chunkOf(bundle, COMPANY_FRAME).fileName], new Set([...initial, ...start]));
        const firstScreen = staticallyReached(bundle, [chunkOf(bundle, FIRST_SCREEN).fileName], initial);
        const view = staticallyReached(bundle, [chunkOf(bundle, OPENING_VIEW).fileName], new Set([...initial, ...firstScreen, ...start, ...frame]));
        const language = chunkOf(bundle, DEFAULT_LANGUAGE_FILE).fileName;
        const hrefs = (names: Iterable<string>) => JSON.stringify([...names].map((name) => `/${name}`));
        // The full stylesheet the application's chunk brings: fetched beside it, applied when the chunk runs.
        const styles = [...start].flatMap((name) => [...((bundle[name] as Chunk | undefined)?.viteMetadata?.importedCss ?? [])]);
        const script =
          `try{if(localStorage.getItem("token")&&localStorage.getItem("user")){const path=location.pathname;` +
          `const add=(rel,href,as)=>{const link=document.createElement("link");link.rel=rel;link.crossOrigin="";link.href=href;if(as)link.as=as;document.head.appendChild(link)};` +
          `for(const href of ${hrefs(styles)})add("preload",href,"style");` +
          `const company=path==="/"||path.startsWith("/c/"),served=navigator.serviceWorker?.controller;` +
          `for(const href of [...${hrefs(start)},...(served?${hrefs([language])}:[]),...(company?${hrefs(frame)}:[]),...(company&&served&&${KANBAN_ADDRESS}.test(path)?${hrefs(view)}:[])])add("modulepreload",href)}}catch{}`;
        return [{ tag: "script", children: script, injectTo: "head" as const }];
      },
    },
  };
}

// The sign-in page drawn into the host document, so that a signed-out start
// paints it from the document and its stylesheet before any script has run;
// the head's script shows it only where the first screen will be that page
// (core/boot/drawn-sign-in.ts). Rendered by React's server renderer from the
// page's own modules, loaded through a development server in Node.
function drawSignInPage(define: Record<string, string>): Plugin {
  let mode = "production";
  return {
    name: "vorn:draw-sign-in-page",
    apply: "build",
    configResolved(config) {
      mode = config.mode;
    },
    transformIndexHtml: {
      order: "post",
      async handler(html) {
        const server = await createServer({
          root: fileURLToPath(new URL(".", import.meta.url)),
          configFile: false,
          mode,
          define,
          logLevel: "error",
          appType: "custom",
          plugins: [react()],
          server: { middlewareMode: true, hmr: false, ws: false },
        });
        try {
          const module = (await server.ssrLoadModule("/app/sign-in-markup.tsx")) as typeof import("./app/sign-in-markup");
          return {
            html: withStaticSignIn(html, await module.renderSignInMarkup()),
            tags: [
              { tag: "style", children: STATIC_SIGN_IN_STYLE, injectTo: "head" as const },
              { tag: "script", children: STATIC_SIGN_IN_GATE, injectTo: "head" as const },
            ],
          };
        } finally {
          await server.close();
        }
      },
    },
  };
}

// Set for the first of the two builds (scripts/signed-in-chunks.ts), which only plans.
const PLANNING = "VORN_PLANNING_BUILD";
const planning = process.env[PLANNING] === "1";
let plan = new Map<string, string>();
const PAGE_ROOT = fileURLToPath(new URL(".", import.meta.url));
// The modules whose classes the document's stylesheet holds (scripts/sign-in-styles.ts); the development
// server, which plans nothing, gives it every module of the page.
let signInSources: string[] = [PAGE_ROOT];

/** Before the build: a first build, written nowhere, whose chunks tell which of them to merge. */
function planSignedInChunk(): Plugin {
  return {
    name: "vorn:plan-signed-in-chunk",
    apply: "build",
    async buildStart() {
      if (planning) return;
      process.env[PLANNING] = "1";
      try {
        const output = await build({ configFile: fileURLToPath(import.meta.url), logLevel: "silent", build: { write: false } });
        const chunks = (Array.isArray(output) ? output : [output]).flatMap((result) => (result as Rolldown.RolldownOutput).output).filter((file) => file.type === "chunk");
        plan = planChunks(
          chunks,
          SIGNED_IN_APP,
          FIRST_SCREEN_PARTS.map((part) => fileURLToPath(new URL(`./${part}`, import.meta.url))),
          fileURLToPath(new URL(`./${FIRST_SCREEN}`, import.meta.url)),
          fileURLToPath(new URL(`./${COMPANY_FRAME}`, import.meta.url)),
          fileURLToPath(new URL(`./${OPENING_VIEW}`, import.meta.url)),
        );
        signInSources = signedOutModules(chunks, SIGNED_IN_APP, PAGE_ROOT);
        separateIcons = iconsOnTheirOwn(chunks);
      } finally {
        delete process.env[PLANNING];
      }
    },
  };
}

const SIGN_IN_STYLESHEET = fileURLToPath(new URL("./core/theme/sign-in.css", import.meta.url));

/** The document's stylesheet with its modules named, before the style generator reads it. */
function signInStylesheet(): Plugin {
  return {
    name: "vorn:sign-in-stylesheet",
    enforce: "pre",
    transform(code, id) {
      if (id === SIGN_IN_STYLESHEET) return withSources(code, signInSources);
    },
  };
}

/**
 * After the build: every page module the document can run before the signed-in
 * application loads has its classes in the document's stylesheet. The final
 * chunks are merged from the planning build's, so this holds unless the merge
 * brought a module of the application into the frame's reach.
 */
function checkSignInStylesheet(): Plugin {
  return {
    name: "vorn:check-sign-in-stylesheet",
    apply: "build",
    generateBundle(_options, bundle) {
      const covered = new Set(signInSources);
      const missing = signedOutModules(chunksOf(bundle), SIGNED_IN_APP, PAGE_ROOT).filter((id) => !covered.has(id));
      if (missing.length > 0) this.error(`the document's stylesheet lacks the classes of ${missing.join(", ")}`);
    },
  };
}

/**
 * After the build: neither the document nor the application's start imports the opening view's chunk. The
 * view's modules run after the application's, which they import; a start that imported the view would run
 * the view's modules before the start's own and read them unset.
 */
function checkOpeningViewApart(): Plugin {
  return {
    name: "vorn:check-opening-view-apart",
    apply: "build",
    generateBundle(_options, bundle) {
      const view = chunksOf(bundle).find((chunk) => chunk.name === "opening-view");
      if (!view) return;
      const start = staticallyReached(bundle, [chunkOf(bundle, SIGNED_IN_APP).fileName], initialChunks(bundle));
      const importers = [...start, ...initialChunks(bundle)].filter((name) => (bundle[name] as Chunk | undefined)?.imports.includes(view.fileName));
      if (importers.length > 0) this.error(`the application's start imports the opening view's chunk through ${importers.join(", ")}`);
    },
  };
}

/** The stand-in's fake support chat script, whose hash the default build pins. */
const fakeSupportWidget = readFileSync(fileURLToPath(new URL("../service/fixtures/support-widget/embed.js", import.meta.url)));

const define = { __SUPPORT_WIDGET_FAKE_INTEGRITY__: JSON.stringify(`sha384-${createHash("sha384").update(fakeSupportWidget).digest("base64")}`) };

export default defineConfig({
  define,
  plugins: [
    signInStylesheet(),
    react(),
    tailwindcss(),
    preloadFirstScreen(),
    preloadSignedInStart(),
    ...(planning ? [] : [planSignedInChunk(), checkSignInStylesheet(), checkOpeningViewApart(), drawSignInPage(define), pwa]),
  ],
  server: { host: "127.0.0.1", port: 5174, strictPort: true },
  build: {
    outDir: "dist",
    emptyOutDir: true,
    rolldownOptions: {
      output: {
        codeSplitting: {
          groups: [
            { name: packageChunk, tags: ["$initial"], priority: 2 },
            // The page's own start modules stay together with the entry rather
            // than in small pieces shared with lazily loaded modules.
            { name: "boot", tags: ["$initial"], priority: 1 },
            // Only the planned modules: a chunk of the first build went whole
            // into one merged chunk, and what it imports is planned by itself.
            // The icons stay in their own chunk: the final build can hand one the planning build left to the
            // opening view to a chunk the application's start imports, which would then import the view.
            { name: (id) => (plan.get(id) === "opening-view" && separateIcons.has(id) ? null : (plan.get(id) ?? null)), includeDependenciesRecursively: false },
            ...(planning ? [] : [{ name: iconChunk }]),
          ],
        },
      },
    },
  },
});
