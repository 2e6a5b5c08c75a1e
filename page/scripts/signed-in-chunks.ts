// Which chunks of a first build are merged in the final one. The frame loads
// the signed-in application with one dynamic import, and the bundler merges
// shared modules only into the document's entry: left alone, the
// application's start fetches some seventy small chunks, and each page
// dozens more, each shared with a different set of pages and of the frame's
// lazily loaded parts; the worker precaches every one. The plan is read from
// the first build's chunks, where the bundler has already dropped what no one
// uses:
// - the chunks the application's start loads and nothing the frame loads
//   without it does (the account pages, the language menu, the local data)
//   make one chunk, so the frame never loads the application by accident;
// - the chunks the application's start shares with the frame's parts make one
//   more chunk: the start then fetches two chunks and a few that the bundler
//   splits off, where each request counts (a browser opens six connections
//   to the page's origin); a part that needs one of those modules loads all
//   of them, which only the rarely shown account pages pay;
// - but what the parts the sign-in page draws as it shows (named by the
//   caller) share with the start makes chunks of their own, one per set of
//   those parts that load them: the sign-in page is the most shown of the
//   frame's pages, and the shared chunk would bring it most of the
//   application's code just after its first paint (in the shell, its update
//   dialog would bring the local database and the query cache); a part shown
//   at once (the dialog) then loads none of what only another part (the
//   language menu) needs;
// - the chunks the company frame (the signed-in screens' sidebar layout, named
//   by the caller) loads that no part of the frame loads make one chunk: every
//   company screen shows inside that frame, which the document fetches beside
//   the application's start where each file is a request; a screen outside it
//   that needs one of those modules loads the whole chunk, the frame's
//   sidebar, top bar and their queries;
// - likewise the chunks the opening view (the board, named by the caller)
//   loads, itself included, that neither the application's start, the company
//   frame nor any part of the frame loads make one chunk: left to the bundler
//   they were some sixty files of a few hundred bytes to a few kilobytes each,
//   each a request the page starts on its main thread before the board can
//   render; another screen sharing one of those modules (the list, the
//   calendar) loads the whole chunk;
// - the other chunks the frame's parts load make one chunk per set of parts
//   and of the application's screens that load them, so each part and each
//   screen loads exactly the modules it needs (counting the parts alone, a
//   board merged the icon it shares with the phone field into the phone
//   field's 450 kB of country data);
// - except the first screen's (the sign-in page, named by the caller): it and
//   the chunks it loads that the application does not make one chunk, as the
//   document preloads them before its first paint and each file there costs a
//   request (six at a time in a browser, one handler call each in the shell);
//   the other parts sharing one of those modules load the whole chunk, a few
//   kilobytes of account pages.
import { createHash } from "node:crypto";

export interface BuiltChunk {
  fileName: string;
  isEntry: boolean;
  isDynamicEntry: boolean;
  facadeModuleId: string | null;
  moduleIds: readonly string[];
  imports: readonly string[];
  dynamicImports: readonly string[];
}

/** A short name for a set of chunks or modules. */
const digest = (names: string[]) => createHash("sha256").update([...names].sort().join("\n")).digest("hex").slice(0, 8);

/** The chunk name of each module that the final build merges, keyed by module id. */
export function planChunks(
  chunks: readonly BuiltChunk[],
  app: string,
  firstScreenParts: readonly string[] = [],
  signInPage?: string,
  companyFrame?: string,
  openingView?: string,
): Map<string, string> {
  const byName = new Map(chunks.map((chunk) => [chunk.fileName, chunk]));
  const start = chunks.find((chunk) => chunk.facadeModuleId === app && chunk.isDynamicEntry);
  if (!start) throw new Error(`no chunk loads ${app} on demand`);
  const statically = (root: string) => {
    const found = new Set<string>();
    const pending = [root];
    for (let name = pending.pop(); name !== undefined; name = pending.pop()) {
      if (found.has(name) || !byName.has(name)) continue;
      found.add(name);
      pending.push(...byName.get(name)!.imports);
    }
    return found;
  };

  const documents = chunks.filter((chunk) => chunk.isEntry && !chunk.isDynamicEntry).map((chunk) => chunk.fileName);
  const initial = new Set(documents.flatMap((name) => [...statically(name)]));
  const application = statically(start.fileName);
  // The frame's parts: what the document loads on demand, and what those load
  // on demand in turn, except modules the application brings anyway.
  const parts = new Map<string, Set<string>>();
  const pending = [...initial].flatMap((name) => byName.get(name)!.dynamicImports);
  for (let part = pending.pop(); part !== undefined; part = pending.pop()) {
    if (parts.has(part) || application.has(part) || !byName.has(part)) continue;
    const loaded = statically(part);
    parts.set(part, loaded);
    pending.push(...[...loaded].flatMap((name) => byName.get(name)!.dynamicImports));
  }

  // Every part or screen loaded on demand that needs the chunk. A module that
  // one chunk imports on demand and another statically is no entry to the
  // bundler, yet it is loaded on its own: counted as a loader, it keeps the
  // sign-in page's language pill apart from the account pages' frame, which
  // imports it beside the animation library.
  const loadedOnDemand = new Set(chunks.flatMap((chunk) => chunk.dynamicImports));
  const onDemand = chunks
    .filter((chunk) => chunk.isDynamicEntry || loadedOnDemand.has(chunk.fileName))
    .map((chunk) => ({ name: chunk.fileName, loaded: statically(chunk.fileName) }));
  const loadersOf = (name: string) => onDemand.filter(({ loaded }) => loaded.has(name)).map((entry) => entry.name);

  const holderOf = (module: string) => {
    const holder = chunks.find((chunk) => chunk.moduleIds.includes(module));
    if (!holder) throw new Error(`no chunk holds ${module}`);
    return holder;
  };

  // What each part drawn with the sign-in page loads, itself included.
  const firstScreen = firstScreenParts.map((module) => ({ module, loaded: statically(holderOf(module).fileName) }));
  const firstScreenUsers = (name: string) => firstScreen.filter(({ loaded }) => loaded.has(name)).map(({ module }) => module);

  const signInChunks = signInPage === undefined ? new Set<string>() : statically(holderOf(signInPage).fileName);

  const frameChunks = companyFrame === undefined ? new Set<string>() : statically(holderOf(companyFrame).fileName);
  const viewChunks = openingView === undefined ? new Set<string>() : statically(holderOf(openingView).fileName);

  const plan = new Map<string, string>();
  for (const chunk of chunks) {
    if (initial.has(chunk.fileName)) continue;
    if (signInChunks.has(chunk.fileName) && !application.has(chunk.fileName)) {
      for (const id of chunk.moduleIds) plan.set(id, "sign-in");
      continue;
    }
    const users = [...parts].filter(([, loaded]) => loaded.has(chunk.fileName)).map(([part]) => part);
    let name: string | null = null;
    const shownWith = application.has(chunk.fileName) ? firstScreenUsers(chunk.fileName) : [];
    if (shownWith.length > 0) name = chunk.isDynamicEntry ? null : `first-screen-shared-${digest(shownWith)}`;
    else if (users.length === 0)
      name = application.has(chunk.fileName)
        ? "signed-in"
        : frameChunks.has(chunk.fileName)
          ? chunk.isDynamicEntry
            ? null
            : "company-frame-shared"
          : viewChunks.has(chunk.fileName)
            ? "opening-view"
            : null;
    else if (!chunk.isDynamicEntry) name = application.has(chunk.fileName) ? "signed-in-shared" : `shared-${digest(loadersOf(chunk.fileName))}`;
    if (name) for (const id of chunk.moduleIds) plan.set(id, name);
  }
  return plan;
}
