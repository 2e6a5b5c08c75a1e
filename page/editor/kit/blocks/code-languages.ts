/** The languages a code block offers, in the order shown: label and stored `lang`. */
export const codeBlockLanguages: ReadonlyArray<{ label: string; value: string }> = (
  [
    ["Auto", "auto"], ["Plain Text", "plaintext"], ["ABAP", "abap"], ["Agda", "agda"], ["Arduino", "arduino"],
    ["ASCII Art", "ascii"], ["Assembly", "x86asm"], ["Bash", "bash"], ["BASIC", "basic"], ["BNF", "bnf"], ["C", "c"],
    ["C#", "csharp"], ["C++", "cpp"], ["Clojure", "clojure"], ["CoffeeScript", "coffeescript"], ["Coq", "coq"],
    ["CSS", "css"], ["Dart", "dart"], ["Dhall", "dhall"], ["Diff", "diff"], ["Docker", "dockerfile"], ["EBNF", "ebnf"],
    ["Elixir", "elixir"], ["Elm", "elm"], ["Erlang", "erlang"], ["F#", "fsharp"], ["Flow", "flow"], ["Fortran", "fortran"],
    ["Gherkin", "gherkin"], ["GLSL", "glsl"], ["Go", "go"], ["GraphQL", "graphql"], ["Groovy", "groovy"],
    ["Haskell", "haskell"], ["HCL", "hcl"], ["HTML", "html"], ["Idris", "idris"], ["Java", "java"],
    ["JavaScript", "javascript"], ["JSON", "json"], ["Julia", "julia"], ["Kotlin", "kotlin"], ["LaTeX", "latex"],
    ["Less", "less"], ["Lisp", "lisp"], ["LiveScript", "livescript"], ["LLVM IR", "llvm"], ["Lua", "lua"],
    ["Makefile", "makefile"], ["Markdown", "markdown"], ["Markup", "markup"], ["MATLAB", "matlab"],
    ["Mathematica", "mathematica"], ["Mermaid", "mermaid"], ["Nix", "nix"], ["Notion Formula", "notion"],
    ["Objective-C", "objectivec"], ["OCaml", "ocaml"], ["Pascal", "pascal"], ["Perl", "perl"], ["PHP", "php"],
    ["PowerShell", "powershell"], ["Prolog", "prolog"], ["Protocol Buffers", "protobuf"], ["PureScript", "purescript"],
    ["Python", "python"], ["R", "r"], ["Racket", "racket"], ["Reason", "reasonml"], ["Ruby", "ruby"], ["Rust", "rust"],
    ["Sass", "scss"], ["Scala", "scala"], ["Scheme", "scheme"], ["SCSS", "scss"], ["Shell", "shell"],
    ["Smalltalk", "smalltalk"], ["Solidity", "solidity"], ["SQL", "sql"], ["Swift", "swift"], ["TOML", "toml"],
    ["TypeScript", "typescript"], ["VB.Net", "vbnet"], ["Verilog", "verilog"], ["VHDL", "vhdl"],
    ["Visual Basic", "vbnet"], ["WebAssembly", "wasm"], ["XML", "xml"], ["YAML", "yaml"],
  ] as const
).map(([label, value]) => ({ label, value }));

/** The label shown for a stored value: "Plain Text" for none or an unknown one. */
export function languageLabel(lang: unknown): string {
  if (typeof lang !== "string" || lang === "") return "Plain Text";
  return codeBlockLanguages.find((entry) => entry.value === lang)?.label ?? "Plain Text";
}

/** Code lines as the "Copy" button puts them on the clipboard: one line break between lines. */
export const codeCopyText = (lines: readonly string[]) => lines.join("\n");
