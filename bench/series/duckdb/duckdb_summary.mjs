// The series summary computed by DuckDB (its vectorised CSV reader and query
// engine, two threads), for the speed comparison only: the same figures as
// pandas_summary.py from the same table, written as the same JSON. Plain
// float64 throughout (not the calculator's arithmetic), so its figures agree
// with voran-series' to a few hundredths of a dioptre, not digit for digit.
// speed.sh installs the pinned @duckdb/node-api beside a copy of this file.
//
//     node duckdb_summary.mjs IN.csv OUT.json [GROUP_COLUMN]
import { writeFileSync } from "node:fs";
import { DuckDBInstance } from "@duckdb/node-api";

const [source, target, group] = process.argv.slice(2);
const limits = [0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0];
const quantities = ["pre_op", "sia", "wound_sia", "post_op"];

const quote = (name) => '"' + name.replaceAll('"', '""') + '"';
const literal = (text) => "'" + text.replaceAll("'", "''") + "'";
const wrap = (value, m) => `((${value} % ${m}) + ${m}) % ${m}`;

// Magnitude and steep meridian of a pair of Ks, then its double-angle vector.
const astigmatism = (name, k1, axis1, k2) => `
  abs(${k2} - ${k1}) AS ${name}_c,
  CASE WHEN ${k2} > ${k1} THEN (${axis1} + 90) % 180 ELSE ${axis1} END AS ${name}_m`;
const vector = (name) => `
  ${name}_c * cos(radians(2 * ${name}_m)) AS ${name}_x,
  ${name}_c * sin(radians(2 * ${name}_m)) AS ${name}_y`;
// Power of the cornea in a meridian: K1 along axis1, K2 across it.
const power = (k1, axis1, k2, meridian) =>
  `(${k1} * cos(radians(${meridian} - ${axis1})) ^ 2 + ${k2} * (1 - cos(radians(${meridian} - ${axis1})) ^ 2))`;

const aggregates = quantities.flatMap((q) => [
  `avg(sqrt(${q}_x * ${q}_x + ${q}_y * ${q}_y)) AS ${q}_mean_r`,
  `stddev_samp(sqrt(${q}_x * ${q}_x + ${q}_y * ${q}_y)) AS ${q}_sd_r`,
  `avg(${q}_x) AS ${q}_mx`, `avg(${q}_y) AS ${q}_my`,
  `var_samp(${q}_x) AS ${q}_vx`, `var_samp(${q}_y) AS ${q}_vy`, `covar_samp(${q}_x, ${q}_y) AS ${q}_cxy`,
  ...limits.map((l, i) => `100 * avg(CASE WHEN sqrt(${q}_x * ${q}_x + ${q}_y * ${q}_y) <= ${l} THEN 1.0 ELSE 0.0 END) AS ${q}_at_${i}`),
]).concat(["wtw", "atw"].flatMap((v) => [`avg(${v}) AS ${v}_mean`, `stddev_samp(${v}) AS ${v}_sd`]));

const groupColumn = group ? quote(group.toLowerCase()) : null;
const sql = `
WITH used AS (
  SELECT pre_k1, pre_k2, post_k1, post_k2,
         ${wrap("round_even(pre_axis1, 0)", 180)} AS pre_a1,
         ${wrap("round_even(post_axis1, 0)", 180)} AS post_a1,
         ${wrap("round_even(wound, 0)", 360)} AS wound
         ${groupColumn ? `, CAST(${groupColumn} AS VARCHAR) AS grp` : ""}
  FROM read_csv(${literal(source)}, header = true, normalize_names = true)
  WHERE pre_k1 > 30 AND pre_k1 < 60 AND pre_k2 > 30 AND pre_k2 < 60
    AND post_k1 > 30 AND post_k1 < 60 AND post_k2 > 30 AND post_k2 < 60
), cyl AS (
  SELECT *, ${astigmatism("pre_op", "pre_k1", "pre_a1", "pre_k2")}, ${astigmatism("post_op", "post_k1", "post_a1", "post_k2")},
         ${power("post_k1", "post_a1", "post_k2", "wound")} - ${power("pre_k1", "pre_a1", "pre_k2", "wound")} AS wtw,
         ${power("post_k1", "post_a1", "post_k2", "wound + 90")} - ${power("pre_k1", "pre_a1", "pre_k2", "wound + 90")} AS atw
  FROM used
), vec AS (
  SELECT *, ${vector("pre_op")}, ${vector("post_op")} FROM cyl
), sia AS (
  SELECT *, post_op_x - pre_op_x AS sia_x, post_op_y - pre_op_y AS sia_y,
         radians(-2 * (wound % 180)) AS turn FROM vec
), all_vectors AS (
  SELECT *, cos(turn) * sia_x - sin(turn) * sia_y AS wound_sia_x,
            sin(turn) * sia_x + cos(turn) * sia_y AS wound_sia_y FROM sia
)
SELECT ${groupColumn ? "grp, grouping(grp) AS whole," : "1 AS whole,"} count(*) AS n, ${aggregates.join(",\n  ")}
FROM all_vectors
${groupColumn ? "GROUP BY GROUPING SETS ((), (grp)) ORDER BY whole DESC, grp" : ""}`;

function ellipse(varX, varY, cov, k) {
  const halfTrace = (varX + varY) / 2;
  const root = Math.hypot((varX - varY) / 2, cov);
  const angle = ((((Math.atan2(2 * cov, varX - varY) / 2) * 180) / Math.PI) % 180 + 180) % 180;
  return { semi_major: Math.sqrt((halfTrace + root) * k), semi_minor: Math.sqrt(Math.max(halfTrace - root, 0) * k), angle };
}

function summary(row) {
  const n = Number(row.n);
  const out = { n };
  const f = ((n - 2) / 2) * (0.05 ** (-2 / (n - 2)) - 1);
  for (const q of quantities) {
    const [mx, my, vx, vy, cxy] = [row[`${q}_mx`], row[`${q}_my`], row[`${q}_vx`], row[`${q}_vy`], row[`${q}_cxy`]];
    out[q] = {
      n, mean_absolute: row[`${q}_mean_r`], sd_absolute: row[`${q}_sd_r`],
      centroid: { x: mx, y: my, magnitude: Math.hypot(mx, my), meridian: ((((Math.atan2(my, mx) / 2) * 180) / Math.PI) % 180 + 180) % 180 },
      sd_x: Math.sqrt(vx), sd_y: Math.sqrt(vy), covariance: cxy, sd_combined: Math.sqrt(vx + vy),
      confidence_ellipse: ellipse(vx, vy, cxy, ((2 * (n - 1)) / (n * (n - 2))) * f),
      prediction_ellipse: ellipse(vx, vy, cxy, ((2 * (n - 1) * (n + 1)) / (n * (n - 2))) * f),
      cumulative: limits.map((l, i) => ({ up_to: l, percent: row[`${q}_at_${i}`] })),
    };
  }
  for (const v of ["wtw", "atw"]) out[v] = { n, mean: row[`${v}_mean`], sd: row[`${v}_sd`] };
  return out;
}

const instance = await DuckDBInstance.create(":memory:", { threads: "2" });
const connection = await instance.connect();
const rows = (await connection.runAndReadAll(sql)).getRowObjectsJS();
const summaries = rows.map((row) => ({
  group_by: row.whole == 1 ? null : group,
  group: row.whole == 1 ? null : row.grp,
  ...summary(row),
}));
writeFileSync(target, JSON.stringify({ rows: { used: summaries[0].n }, summaries }, null, 1));
