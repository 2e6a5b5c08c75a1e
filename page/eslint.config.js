import js from "@eslint/js";
import tseslint from "typescript-eslint";
import reactHooks from "eslint-plugin-react-hooks";
import boundaries from "eslint-plugin-boundaries";
import globals from "globals";

// Import boundaries of the page: the core imports no feature folder (only the
// root, the provider tree and the route tree compose features); a feature
// reaches another feature only through its index; the UI kit imports nothing
// stateful of the page. The files served as they are (public/) are no feature.
const boundaryElements = [
  { type: "static", pattern: "public", partialMatch: false },
  { type: "core-composer", pattern: "core/{boot,routes}", partialMatch: false },
  { type: "core-ui", pattern: "core/ui", partialMatch: false },
  { type: "core", pattern: "core", partialMatch: false },
  { type: "feature", pattern: "*", partialMatch: false, capture: ["name"] },
];

const boundaryPolicies = {
  default: "allow",
  policies: [
    {
      from: { element: { type: "core" } },
      disallow: { to: { element: { type: "feature" } } },
      message: "page/core imports no feature folder; compose features in core/boot or core/routes",
    },
    {
      from: { element: { type: "core-ui" } },
      disallow: { to: { element: { types: ["core", "core-composer", "feature"] } } },
      message: "page/core/ui imports nothing stateful of the page",
    },
    {
      from: { element: { type: "feature" } },
      disallow: { to: { element: { type: "feature" } } },
      message: "import another feature folder only through its index.ts",
    },
    {
      from: { element: { type: "feature" } },
      allow: { to: { element: { type: "feature", fileInternalPath: "index.{ts,tsx}" } } },
    },
    {
      from: { element: { type: "feature" } },
      allow: { dependency: { relationship: { to: "internal" } } },
    },
  ],
};

export default tseslint.config(
  { ignores: ["dist/**", "node_modules/**", "dev-dist/**"] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ["**/*.{ts,tsx}"],
    languageOptions: { globals: { ...globals.browser } },
    plugins: { "react-hooks": reactHooks, boundaries },
    settings: {
      "boundaries/elements": boundaryElements,
      "import/resolver": { node: { extensions: [".ts", ".tsx", ".js", ".jsx"] } },
    },
    rules: {
      ...reactHooks.configs.recommended.rules,
      "@typescript-eslint/no-unused-vars": ["error", { argsIgnorePattern: "^_", varsIgnorePattern: "^_" }],
      "boundaries/dependencies": [2, boundaryPolicies],
    },
  },
);
